// A test-only applet that exports the same three functions as the real one, hands every
// call on to a private copy of the real library, and plants one fault, chosen by the
// environment variable PELLAR_PLANTED_FAULT, for the validator to find:
//
//   payload-byte     one character of every OpenIDVJumpURL payload it sends is changed
//   payload-element  the scope element of every OpenIDVJumpURL payload is renamed
//   own-text         the heading of every INIT is an English text of its own, not the
//                    one localization gave
//   missed-free      the host's answers are never freed (the slot is cleared on the way back)
//   stderr-write     every processMessage writes a line to standard error
//   crash            the message SigningOut crashes the process
//   hang             the message ShowView never returns
//   oom-abort        every processMessage allocates a scratch block first and aborts
//                    when it gets none
//   oom-leak         every processMessage allocates two blocks first; when the second
//                    fails it ends as out of memory, but leaks the first
//   oom-stderr       every processMessage allocates a scratch block first and, when it
//                    gets none, says so on standard error (then carries on)
//   null-payload     a record with a null payload crashes the process (a null record does not)
//
// Without the variable it behaves as the real library, call for call.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "PellarAppBL/PellarAppBL.h"
#include "kit/TemporaryFolder.h"

namespace {

std::string plantedFault() {
    const char *fault = std::getenv("PELLAR_PLANTED_FAULT");
    return fault != nullptr ? fault : "";
}

// The real library from a copy of its own, loaded with this module and unloaded with
// it, so that every load of the wrapper starts from fresh state as the real one does.
class RealLibrary {
public:
    RealLibrary() {
        // The copy goes with its folder once it is loaded.
        const pellar::kit::TemporaryFolder folder("planted");
        const std::filesystem::path copy = folder.file(folder.name() + ".so");
        std::filesystem::copy_file(PELLAR_WRAPPED_LIBRARY, copy);
        handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr) {
            initialize = reinterpret_cast<InitializeFunction>(dlsym(handle, "initialize"));
            processMessage = reinterpret_cast<ProcessMessageFunction>(dlsym(handle, "processMessage"));
            finalize = reinterpret_cast<FinalizeFunction>(dlsym(handle, "finalize"));
        }
    }
    ~RealLibrary() {
        if (handle != nullptr) {
            dlclose(handle);
        }
    }
    RealLibrary(const RealLibrary &) = delete;
    RealLibrary &operator=(const RealLibrary &) = delete;

    void *handle = nullptr;
    InitializeFunction initialize = nullptr;
    ProcessMessageFunction processMessage = nullptr;
    FinalizeFunction finalize = nullptr;
};

const std::string fault = plantedFault();
RealLibrary real;
HostCallbacks host{};
HostCallbacks passed{};
// A static answer of the real library lies in its image; handed on, it lies in ours.
char16_t staticAnswer[256];

// Compared in place: the wrapper allocates nothing of its own unless a fault says so.
bool equals(const char16_t *text, const char16_t *expected) {
    if (text == nullptr) {
        return false;
    }
    for (; *text != 0 && *text == *expected; ++text, ++expected) {
    }
    return *text == *expected;
}

// The record handed on with another payload.
const char16_t *sendWith(const MessageRecord *record, const std::u16string &payload, FreeStringCallback *freeSlot) {
    MessageRecord changed = *record;
    changed.payload = payload.c_str();
    return host.sendMessage(&changed, freeSlot);
}

// The out-of-memory faults' work before the real call; true when the call ends there,
// as out of memory.
bool plantedAllocation(FreeStringCallback *freeSlot) {
    if (fault != "oom-abort" && fault != "oom-leak" && fault != "oom-stderr") {
        return false;
    }
    void *scratch = std::malloc(64);
    if (scratch == nullptr && fault == "oom-abort") {
        std::abort();
    }
    if (scratch == nullptr && fault == "oom-stderr") {
        std::fputs("out of memory\n", stderr);
    }
    if (fault == "oom-leak") {
        void *second = scratch != nullptr ? std::malloc(64) : nullptr;
        if (second == nullptr) {
            if (host.log != nullptr) {
                host.log(PELLARAPPBL_LOG_FAULT, u"", u"", u"", u"", u"%s failed: %s", u"processMessage",
                         u"out of memory");
            }
            if (freeSlot != nullptr) {
                *freeSlot = nullptr;
            }
            return true;  // scratch is never freed
        }
        std::free(second);
    }
    std::free(scratch);
    return false;
}

const char16_t *plantedSend(MessageRecord *record, FreeStringCallback *freeSlot) {
    if (host.sendMessage == nullptr) {
        return nullptr;
    }
    if (fault == "payload-byte" && record != nullptr && equals(record->messageName, u"OpenIDVJumpURL")) {
        std::u16string payload = record->payload;
        const auto at = payload.find(u"<clientId>");
        if (at != std::u16string::npos && at + 10 < payload.size()) {
            ++payload[at + 10];
        }
        return sendWith(record, payload, freeSlot);
    }
    if (fault == "payload-element" && record != nullptr && equals(record->messageName, u"OpenIDVJumpURL")) {
        std::u16string payload = record->payload;
        for (const std::u16string tag : {u"<scope>", u"</scope>"}) {
            const auto at = payload.find(tag);
            if (at != std::u16string::npos) {
                payload.insert(at + tag.size() - 1, u"s");
            }
        }
        return sendWith(record, payload, freeSlot);
    }
    if (fault == "own-text" && record != nullptr && equals(record->messageName, u"INIT")) {
        std::u16string payload = record->payload;
        const std::u16string open = u"<loc id=\"heading\">";
        const auto at = payload.find(open);
        const auto end = at == std::u16string::npos ? at : payload.find(u"</loc>", at);
        if (end != std::u16string::npos) {
            payload.replace(at + open.size(), end - at - open.size(), u"Pellar: photos for every project");
        }
        return sendWith(record, payload, freeSlot);
    }
    const char16_t *answer = host.sendMessage(record, freeSlot);
    if (fault == "missed-free" && freeSlot != nullptr) {
        *freeSlot = nullptr;
    }
    return answer;
}

}  // namespace

extern "C" {

PELLARAPPBL_API int PELLARAPPBL_CALL initialize(const char16_t *launchText, const HostCallbacks *callbacks) {
    if (callbacks == nullptr) {
        return real.initialize(launchText, nullptr);
    }
    host = *callbacks;
    passed = *callbacks;
    passed.sendMessage = &plantedSend;
    return real.initialize(launchText, &passed);
}

PELLARAPPBL_API const char16_t *PELLARAPPBL_CALL processMessage(const MessageRecord *record,
                                                                FreeStringCallback *freeSlot) {
    if (fault == "stderr-write") {
        std::fputs("a planted line on standard error\n", stderr);
        std::fflush(stderr);
    }
    if (fault == "crash" && record != nullptr && equals(record->messageName, u"SigningOut")) {
        // As the platform ends a process that faults, whatever handler a sanitizer set.
        std::signal(SIGSEGV, SIG_DFL);
        std::raise(SIGSEGV);
    }
    if (fault == "null-payload" && record != nullptr && record->payload == nullptr) {
        std::signal(SIGSEGV, SIG_DFL);
        std::raise(SIGSEGV);
    }
    while (fault == "hang" && record != nullptr && equals(record->messageName, u"ShowView")) {
        pause();
    }
    if (plantedAllocation(freeSlot)) {
        return u"";
    }
    if (freeSlot == nullptr) {
        return real.processMessage(record, nullptr);
    }
    FreeStringCallback slot = nullptr;
    const char16_t *answer = real.processMessage(record, &slot);
    *freeSlot = slot;
    if (slot == nullptr && answer != nullptr) {
        // Copied without allocating: this wrapper runs out of memory only where planted.
        std::size_t size = 0;
        while (answer[size] != 0 && size < sizeof staticAnswer / sizeof staticAnswer[0]) {
            ++size;
        }
        if (size < sizeof staticAnswer / sizeof staticAnswer[0]) {
            std::copy(answer, answer + size + 1, staticAnswer);
            return staticAnswer;
        }
    }
    return answer;
}

PELLARAPPBL_API int PELLARAPPBL_CALL finalize(const char16_t *text) { return real.finalize(text); }
}
