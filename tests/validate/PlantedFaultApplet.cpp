// A test-only applet that exports the same three functions as the real one, hands every
// call on to a private copy of the real library, and plants one fault, chosen by the
// environment variable PELLAR_PLANTED_FAULT, for the validator to find. Each breaks
// one promise of the message reference's table "What a host can rely on":
//
//   payload-byte            one character of every OpenIDVJumpURL payload it sends is changed
//   payload-element         the scope element of every OpenIDVJumpURL payload is renamed
//   own-text                the heading of every INIT is an English text of its own, not the
//                           one localization gave
//   missed-free             the host's answers are never freed (the slot is cleared on the way back)
//   stderr-write            every processMessage writes a line to standard error
//   crash                   the message SigningOut crashes the process
//   hang                    the message ShowView never returns
//   log-directive           every processMessage logs a line whose format holds "%%"
//   log-texts               every processMessage logs a line whose first further text is not empty
//   record-version          the records it sends say version 1
//   null-text               the records it sends carry a null extensionText
//   flag-byte               the records it sends carry hostFlag1 0
//   null-slot-write         processMessage writes the free slot even when it is null
//   abort-before-initialize processMessage before initialize aborts the process
//   kept-callbacks          the HostCallbacks record itself is kept and called through later
//   thread                  initialize starts a thread that never ends
//   initialize-nonzero      initialize without a launch text returns 1
//   null-payload            a record with a null payload crashes the process (a null record does not)
//   null-payload-accepted   a record with a null payload is handled as an empty payload
//   reads-past-version      extensionText is read whatever the record's version
//   version-zero-refused    a record of version 0 or less is answered empty, not read as version 1
//   refused-free            the answers are handed over allocated, with a free function that says false
//   static-outside-image    the static answers are handed over from memory outside the module
//   null-not-empty          a null answer of the host is read as the text "null"
//   raw-characters          U+0010 to U+001F and U+FFFE of an answer go raw into OpenIDVJumpURL
//   empty-on-odd-characters after an answer with a character XML cannot carry, OpenIDVJumpURL goes out empty
//   leak-per-load           every load opens a file and never closes it
//   refuses-256-deep        a payload 256 levels deep is handed on as not XML
//   attributes-through      a root start tag past the attribute limit is handed on without its attributes
//   nested-refused          a message handed over inside a send is answered Busy, unhandled
//   oom-abort               every processMessage allocates a scratch block first and aborts
//                           when it gets none
//   oom-leak                every processMessage allocates two blocks first; when the second
//                           fails it ends as out of memory, but leaks the first
//   oom-stderr              every processMessage allocates a scratch block first and, when it
//                           gets none, says so on standard error (then carries on)
//
// Built with PELLAR_PLANTED_EXPORT it exports a fourth function. Without the variable it
// behaves as the real library, call for call.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <pthread.h>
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
        if (plantedFault() == "leak-per-load") {
            open("/dev/null", O_RDONLY | O_CLOEXEC);  // never closed
        }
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

bool initialized = false;
int depth = 0;  // processMessage calls under way

// One processMessage call under way for its scope, whatever leaves it.
struct Depth {
    Depth() { ++depth; }
    ~Depth() { --depth; }
    Depth(const Depth &) = delete;
    Depth &operator=(const Depth &) = delete;
};
const HostCallbacks *keptCallbacks = nullptr;
char16_t oddCharacter = 0;  // the last character XML cannot carry seen in an answer
std::u16string outsideImage;
std::u16string strippedPayload;

// The first character of the text that XML cannot carry: any C0 control but tab, LF
// and CR when all is true, else only U+0010 to U+001F; U+FFFE either way.
char16_t uncarriableIn(const char16_t *text, bool all) {
    for (; text != nullptr && *text != u'\0'; ++text) {
        const char16_t c = *text;
        if (c == u'\xFFFE' || (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && (all || c >= 0x10))) {
            return c;
        }
    }
    return 0;
}

// The deepest nesting of elements in a text read as markup.
int nestingOf(const char16_t *text) {
    int level = 0;
    int deepest = 0;
    for (const char16_t *at = text; at != nullptr && *at != u'\0'; ++at) {
        if (at[0] == u'<' && at[1] == u'/') {
            --level;
        } else if (at[0] == u'<' && at[1] != u'!' && at[1] != u'?') {
            deepest = std::max(deepest, ++level);
        } else if (at[0] == u'/' && at[1] == u'>') {
            --level;
        }
    }
    return deepest;
}

bool PELLARAPPBL_CALL refusingFree(const char16_t *text) {
    delete[] text;
    return false;
}

const char16_t *handedOver(const char16_t *answer, FreeStringCallback *freeSlot) {
    if (fault == "refused-free" && initialized && answer != nullptr && *freeSlot == nullptr) {
        const std::u16string text = answer;
        auto *copy = new char16_t[text.size() + 1];
        std::copy(text.c_str(), text.c_str() + text.size() + 1, copy);
        *freeSlot = &refusingFree;
        return copy;
    }
    if (fault == "static-outside-image" && answer != nullptr && *freeSlot == nullptr) {
        outsideImage = answer;
        return outsideImage.c_str();
    }
    return answer;
}

// The record handed on with another payload.
const char16_t *sendWith(const MessageRecord *record, const std::u16string &payload, FreeStringCallback *freeSlot) {
    MessageRecord changed = *record;
    changed.payload = payload.c_str();
    return host.sendMessage(&changed, freeSlot);
}

// The library's out-of-memory line for a call of processMessage.
void logOutOfMemory() {
    if (host.log != nullptr) {
        host.log(PELLARAPPBL_LOG_FAULT, u"", u"", u"", u"", u"%s failed: %s", u"processMessage", u"out of memory");
    }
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
            logOutOfMemory();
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

const SendMessageCallback &sendFunction() {
    return keptCallbacks != nullptr ? keptCallbacks->sendMessage : host.sendMessage;
}

// The record handed on changed in one of its fixed fields.
const char16_t *sendChanged(const MessageRecord *record, FreeStringCallback *freeSlot) {
    MessageRecord changed = *record;
    changed.version = fault == "record-version" ? 1 : changed.version;
    changed.extensionText = fault == "null-text" ? nullptr : changed.extensionText;
    changed.hostFlag1 = fault == "flag-byte" ? 0 : changed.hostFlag1;
    return host.sendMessage(&changed, freeSlot);
}

const char16_t *plantedSend(MessageRecord *record, FreeStringCallback *freeSlot) {
    if (host.sendMessage == nullptr) {
        return nullptr;
    }
    if (fault == "record-version" || fault == "null-text" || fault == "flag-byte") {
        return sendChanged(record, freeSlot);
    }
    if (record != nullptr && equals(record->messageName, u"OpenIDVJumpURL")) {
        std::u16string payload = record->payload;
        const auto at = payload.find(u"<clientId>");
        if (fault == "payload-byte" && at != std::u16string::npos && at + 10 < payload.size()) {
            ++payload[at + 10];
            return sendWith(record, payload, freeSlot);
        }
        if (fault == "payload-element") {
            for (const std::u16string tag : {u"<scope>", u"</scope>"}) {
                const auto found = payload.find(tag);
                if (found != std::u16string::npos) {
                    payload.insert(found + tag.size() - 1, u"s");
                }
            }
            return sendWith(record, payload, freeSlot);
        }
        if (fault == "raw-characters" && oddCharacter != 0 && at != std::u16string::npos) {
            payload.insert(at + 10, 1, oddCharacter);
            return sendWith(record, payload, freeSlot);
        }
        if (fault == "empty-on-odd-characters" && oddCharacter != 0) {
            return sendWith(record, u"", freeSlot);
        }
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
    const char16_t *answer = sendFunction()(record, freeSlot);
    if (fault == "missed-free" && freeSlot != nullptr) {
        *freeSlot = nullptr;
    }
    if (fault == "null-not-empty" && answer == nullptr) {
        return u"null";
    }
    if (const char16_t odd = uncarriableIn(answer, fault == "empty-on-odd-characters"); odd != 0) {
        oddCharacter = odd;
    }
    return answer;
}

void plantedLogLine() {
    if (host.log == nullptr) {
        return;
    }
    if (fault == "log-directive") {
        host.log(PELLARAPPBL_LOG_PROGRESS, u"PellarAppBL", u"", u"", u"", u"100%% done");
    } else if (fault == "log-texts") {
        host.log(PELLARAPPBL_LOG_PROGRESS, u"PellarAppBL", u"", u"planted", u"", u"a line with a further text");
    }
}

void startPlantedThread() {
    // The thread runs pause() itself, not code of this module, which may be unloaded
    // while the thread lives on.
    pthread_t thread;
    void *(*body)(void *) = reinterpret_cast<void *(*)(void *)>(reinterpret_cast<void (*)()>(&pause));
    if (pthread_create(&thread, nullptr, body, nullptr) == 0) {
        pthread_detach(thread);
    }
}

// The payload as the fault hands it on.
const char16_t *plantedPayload(const MessageRecord *record) {
    if (fault == "null-payload-accepted" && record->payload == nullptr) {
        return u"";
    }
    if (fault == "refuses-256-deep" && nestingOf(record->payload) >= 256) {
        return u"<<not xml & never closed";
    }
    if (fault == "attributes-through" && record->payload != nullptr) {
        const std::u16string payload = record->payload;
        const auto end = payload.find(u'>');
        const auto blank = payload.find(u' ');
        if (end != std::u16string::npos && blank < end &&
            std::count(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(end), u'=') >
                PELLARAPPBL_MAX_ATTRIBUTES) {
            strippedPayload = payload.substr(0, blank) + payload.substr(end);
            return strippedPayload.c_str();
        }
    }
    return record->payload;
}

const char16_t *processPlanted(const MessageRecord *record, FreeStringCallback *freeSlot) {
    if (fault == "reads-past-version" && record != nullptr && record->extensionText != nullptr) {
        volatile char16_t first = record->extensionText[0];
        static_cast<void>(first);
    }
    if (fault == "version-zero-refused" && record != nullptr && record->version <= 0) {
        return u"";
    }
    if (fault == "nested-refused" && depth > 1) {
        return u"Busy";
    }
    if (record == nullptr) {
        return real.processMessage(record, freeSlot);
    }
    MessageRecord changed = *record;
    changed.payload = plantedPayload(record);
    return real.processMessage(&changed, freeSlot);
}

}  // namespace

// The call handed on to the real library as the fault says.
const char16_t *handOn(const MessageRecord *record, FreeStringCallback *freeSlot) {
    if (freeSlot == nullptr) {
        return processPlanted(record, nullptr);
    }
    FreeStringCallback slot = nullptr;
    const char16_t *answer = nullptr;
    {
        const Depth inside;
        answer = processPlanted(record, &slot);
    }
    *freeSlot = slot;
    if (slot == nullptr && answer != nullptr && fault != "static-outside-image") {
        // Copied without allocating: this wrapper runs out of memory only where planted.
        std::size_t size = 0;
        while (answer[size] != 0 && size < sizeof staticAnswer / sizeof staticAnswer[0]) {
            ++size;
        }
        if (size < sizeof staticAnswer / sizeof staticAnswer[0]) {
            std::copy(answer, answer + size + 1, staticAnswer);
            answer = staticAnswer;
        }
    }
    return handedOver(answer, freeSlot);
}

extern "C" {

PELLARAPPBL_API int PELLARAPPBL_CALL initialize(const char16_t *launchText, const HostCallbacks *callbacks) {
    if (fault == "initialize-nonzero" && launchText == nullptr) {
        return 1;
    }
    if (callbacks == nullptr) {
        return real.initialize(launchText, nullptr);
    }
    initialized = initialized || launchText != nullptr;
    if (fault == "thread") {
        startPlantedThread();
    }
    host = *callbacks;
    keptCallbacks = fault == "kept-callbacks" ? callbacks : nullptr;
    passed = *callbacks;
    passed.sendMessage = &plantedSend;
    return real.initialize(launchText, &passed);
}

PELLARAPPBL_API const char16_t *PELLARAPPBL_CALL processMessage(const MessageRecord *record,
                                                                FreeStringCallback *freeSlot) {
    if (fault == "null-slot-write") {
        *freeSlot = nullptr;
    }
    if (fault == "abort-before-initialize" && !initialized) {
        std::abort();
    }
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
    plantedLogLine();
    if (plantedAllocation(freeSlot)) {
        return u"";
    }
    try {
        return handOn(record, freeSlot);
    } catch (const std::bad_alloc &) {
        // A fault's own copy found no memory: the call ends as the library's calls do.
        logOutOfMemory();
        if (freeSlot != nullptr) {
            *freeSlot = nullptr;
        }
        return u"";
    }
}

PELLARAPPBL_API int PELLARAPPBL_CALL finalize(const char16_t *text) { return real.finalize(text); }

#ifdef PELLAR_PLANTED_EXPORT
// One export more than the three.
PELLARAPPBL_API int PELLARAPPBL_CALL plantedExtraExport() { return 0; }
#endif
}
