#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "BenchHost.h"
#include "CountedAppletFile.h"
#include "kit/AppletLibrary.h"
#include "kit/OwnedRecord.h"
#include "kit/PrivateAppletCopy.h"

namespace pellar::bench {

// A freshly loaded applet, started by the bench host with a well-formed launch text.
// Each session loads a private copy of the library, so every benchmark starts from the
// module-wide state of a newly loaded applet; the copy's symbols are kept to itself, and
// its malloc calls still bind to the program's counting allocator (HeapCounter.h). In a
// count, whose process loads one applet, the session loads a copy named as
// CountedAppletFile names it (Counting.h says why).
class Session {
public:
    explicit Session(BenchHost &host);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Empty when the applet loaded and started.
    const std::string &error() const { return loadFailure; }

    // One processMessage exchange, the answer released as a host releases it (without
    // copying it: that is the host's work, not the applet's).
    void deliver(kit::OwnedRecord &message) const {
        FreeStringCallback freeSlot = nullptr;
        const char16_t *answer = processMessage(message.record(), &freeSlot);
        if (freeSlot != nullptr) {
            freeSlot(answer);
        }
    }

    // The same, for set-up: true when the answer is the expected one.
    bool answers(kit::OwnedRecord &message, std::u16string_view expected) const;

    // Brings the panel to the state a user sees it in: the UI applet is up and has its
    // INIT (the localization cache warm), the panel is enabled, and the local
    // configuration is loaded (a learn-more action asked for it).
    bool warmUp(std::string &failure) const;

private:
    // One of the two is loaded when loadFailure is empty; counted outlives its file's
    // library.
    std::unique_ptr<kit::PrivateAppletCopy> copy;
    std::unique_ptr<CountedAppletFile> countedFile;
    std::unique_ptr<kit::AppletLibrary> counted;
    std::string loadFailure;
    InitializeFunction initialize = nullptr;
    ProcessMessageFunction processMessage = nullptr;
    FinalizeFunction finalize = nullptr;
};

}  // namespace pellar::bench
