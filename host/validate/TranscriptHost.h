#pragma once

// The host of the out-of-memory check: the peers' answers scripted on a RecordingHost,
// behind callbacks that keep the host's own work out of the library's numbered
// allocations (HeapFailure::HostCode), and a transcript of what the library did, one
// line per message sent and per log line, to compare a call with the same call of a
// clean run. Lines are added in the order the library made them; the caller adds the
// call's answer.
//
// The C callbacks reach the one live TranscriptHost through a static pointer: one
// thread at a time, as the library is called.

#include <string>

#include "PellarAppBL/PellarAppBL.h"
#include "kit/RecordingHost.h"

namespace pellar::validate {

class TranscriptHost {
public:
    TranscriptHost();
    ~TranscriptHost();
    TranscriptHost(const TranscriptHost &) = delete;
    TranscriptHost &operator=(const TranscriptHost &) = delete;

    const HostCallbacks *callbacks() const { return &table; }
    // Where the peers' answers are scripted.
    kit::RecordingHost &peers() { return recording; }

    void record(const std::string &line);
    // The lines since the last take, one per line break.
    std::string take();

private:
    static const char16_t *PELLARAPPBL_CALL sendCallback(MessageRecord *record, FreeStringCallback *freeSlot);
    static void PELLARAPPBL_CALL logCallback(int level, const char16_t *module, const char16_t *component,
                                             const char16_t *text1, const char16_t *text2, const char16_t *format, ...);

    static TranscriptHost *current;
    kit::RecordingHost recording;
    HostCallbacks table{};
    std::string lines;
};

}  // namespace pellar::validate
