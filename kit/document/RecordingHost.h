#pragma once

// The host side of the boundary for whoever plays exchanges against the applet: real C
// callbacks that record every outbound record and log line and answer from a script.
//
// Outbound messages: each record is copied (as far as its version goes) before anything
// else happens, and kept in call order in sent(). Its answer is looked up by (receiver,
// name): first the record's receiverAppletID, then its receiverKind; the name "*"
// matches every name; a message that matches nothing is answered with a null pointer.
// onSend sees each copy before its answer is looked up; it may call into the applet
// again (a nested message), which sends again and grows sent().
//
// Answers are fresh buffers of this host with its free function in the slot: the applet
// must call that function exactly once, after copying. The buffer is scribbled over
// before it is released, so that a late read shows as garbage. unfreedAnswers() and
// unknownFrees() tell what the applet did with them.
//
// Log lines: the format is rendered with its arguments by kit::LogFormat ("%s" a const
// char16_t*, "%d" an int, "%x" an unsigned; any other directive is copied as written and
// takes no argument); a null format is kept as an empty line. The dispatch warning
// "MethodNotFound" carries two further texts, kept in trailingTexts.
//
// The C callbacks reach the newest live RecordingHost through a static pointer (a
// nested one takes over and hands back when destroyed): one thread at a time, as the
// applet is called.

#include <cstdarg>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PellarAppBL/PellarAppBL.h"
#include "kit/OwnedRecord.h"

namespace pellar::document {

// A copy of one record the applet handed to sendMessage.
struct SentMessage : kit::OwnedRecord {
    unsigned nullTexts = 0;      // bit i: the i-th text pointer (kit::textFields) was null
    bool freeSlotReady = false;  // the free slot was non-null and held null on entry
};

// What a peer answers: nullopt is a null pointer.
using PeerAnswer = std::optional<std::u16string>;
using Responder = std::function<PeerAnswer(const SentMessage &message)>;

struct LogLine {
    int level = 0;
    std::u16string module;
    std::u16string component;
    std::u16string format;
    std::u16string text;  // the format rendered with its arguments
    std::vector<std::u16string> trailingTexts;
};

class RecordingHost {
public:
    RecordingHost();
    ~RecordingHost();
    RecordingHost(const RecordingHost &) = delete;
    RecordingHost &operator=(const RecordingHost &) = delete;

    HostCallbacks &callbacks() { return table; }

    // A later script for the same key replaces the earlier one.
    void answer(const std::u16string &receiver, const std::u16string &messageName, const PeerAnswer &fixed);
    void respond(const std::u16string &receiver, const std::u16string &messageName, Responder responder);

    const std::vector<SentMessage> &sent() const { return sentMessages; }
    const std::vector<LogLine> &logs() const { return logLines; }
    std::function<void(const LogLine &line)> onLog;
    std::function<void(const SentMessage &message)> onSend;

    // Forgets the recorded messages and log lines (scripts and live answers stay).
    void clear();

    int freeCalls() const { return freeCallCount; }
    int unknownFrees() const { return unknownFreeCount; }
    std::size_t unfreedAnswers() const { return liveAnswers.size(); }

private:
    static const char16_t *sendMessageCallback(MessageRecord *record, FreeStringCallback *freeSlot);
    static void logCallback(int level, const char16_t *module, const char16_t *component, const char16_t *text1,
                            const char16_t *text2, const char16_t *format, ...);
    static bool freeAnswerCallback(const char16_t *text);

    const char16_t *handle(MessageRecord *record, FreeStringCallback *freeSlot);
    const Responder *findResponder(const SentMessage &message) const;
    const char16_t *handOut(const PeerAnswer &reply, FreeStringCallback *freeSlot);
    bool release(const char16_t *text);
    void recordLog(LogLine line, const char16_t *format, std::va_list *args);

    static RecordingHost *current;
    RecordingHost *previous = nullptr;
    HostCallbacks table{};
    std::map<std::pair<std::u16string, std::u16string>, Responder> responders;
    std::vector<SentMessage> sentMessages;
    std::vector<LogLine> logLines;
    std::map<const char16_t *, std::unique_ptr<char16_t[]>> liveAnswers;
    int freeCallCount = 0;
    int unknownFreeCount = 0;
};

}  // namespace pellar::document
