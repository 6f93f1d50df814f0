// The three functions that the host calls. Nothing thrown inside the applet may
// cross this line: each function catches everything, answers as it would for an
// unusable request and, when the host gave a log function, says what failed.

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <string_view>

#include "PellarAppBL/PellarAppBL.h"
#include "boundary/FreeString.h"
#include "boundary/HostLog.h"
#include "entry/Processor.h"
#include "messaging/HandlerResult.h"
#include "messaging/ProcessMessageManager.h"
#include "messaging/Registries.h"

namespace pellar {
namespace {

// A plain-ASCII rendering of an exception's text; anything else becomes "?", since
// what() carries no promise about its encoding.
std::u16string widen(const char *text) {
    std::u16string wide;
    for (const char *at = text; *at != '\0'; ++at) {
        const auto unit = static_cast<unsigned char>(*at);
        wide.push_back(unit < 0x80 ? static_cast<char16_t>(unit) : u'?');
    }
    return wide;
}

// One level-40 line naming the entry point and the reason. Never throws: when even the
// reason cannot be put into words, the line goes out with a fixed one.
void logFault(const char16_t *entryPoint, const char *reason) noexcept {
    try {
        const std::u16string text = widen(reason);
        hostLog(PELLARAPPBL_LOG_FAULT, u"", u"%s failed: %s", entryPoint, text.c_str());
    } catch (...) {
        try {
            hostLog(PELLARAPPBL_LOG_FAULT, u"", u"%s failed: %s", entryPoint, u"out of memory");
        } catch (...) {  // NOLINT(bugprone-empty-catch): the host's own log function failed
        }
    }
}

// Runs one entry point's work; on any exception logs it and gives the fallback.
template <typename Result, typename Work>
Result guarded(const char16_t *entryPoint, Result fallback, Work work) noexcept {
    try {
        return work();
    } catch (const std::bad_alloc &) {
        logFault(entryPoint, "out of memory");
    } catch (const std::exception &fault) {
        logFault(entryPoint, fault.what());
    } catch (...) {
        logFault(entryPoint, "unknown exception");
    }
    return fallback;
}

// The nine texts from receiverKind to payload must all be present.
bool isValidRecord(const MessageRecord *record) {
    return record != nullptr && record->receiverKind != nullptr && record->receiverAppletID != nullptr &&
           record->receiverAppletVersion != nullptr && record->receiverAppletInstanceID != nullptr &&
           record->senderAppletID != nullptr && record->senderAppletVersion != nullptr &&
           record->senderAppletInstanceID != nullptr && record->messageName != nullptr && record->payload != nullptr;
}

void setFreeSlot(FreeStringCallback *freeSlot, FreeStringCallback value) {
    if (freeSlot != nullptr) {
        *freeSlot = value;
    }
}

// An allocated answer for a host that gave no free slot: it cannot free a copy, so
// the applet keeps the text itself, valid until the next processMessage or unload.
std::u16string &unownedAnswer() {
    static std::u16string answer;
    return answer;
}

// Hands a handler's result to the host: literals and the empty answer are static,
// any other text a malloc'd copy that freeString releases.
const char16_t *toHostAnswer(const HandlerResult &result, FreeStringCallback *freeSlot) {
    setFreeSlot(freeSlot, nullptr);
    if (result.literal != nullptr) {
        return result.literal;
    }
    if (result.text.empty()) {
        return emptyAnswer;
    }
    if (freeSlot == nullptr) {
        unownedAnswer() = result.text;
        return unownedAnswer().c_str();
    }
    const std::size_t units = result.text.size() + 1;
    void *copy = std::malloc(units * sizeof(char16_t));
    if (copy == nullptr) {
        throw std::bad_alloc();
    }
    std::memcpy(copy, result.text.c_str(), units * sizeof(char16_t));
    *freeSlot = freeString;
    return static_cast<const char16_t *>(copy);
}

ProcessMessageManager &processorFor(std::u16string_view receiverAppletInstanceID) {
    const auto &registry = processorRegistry();
    const auto entry = registry.find(receiverAppletInstanceID);
    if (entry != registry.end() && entry->second) {
        return *entry->second;
    }
    return processor();
}

const char16_t *processOne(const MessageRecord &record, FreeStringCallback *freeSlot) {
    // The record is read where the host holds it, valid for this call: only a message
    // handler needs a copy of it (dispatch makes one).
    HandlerResult result;
    processorFor(record.receiverAppletInstanceID).dispatch(record, result);
    return toHostAnswer(result, freeSlot);
}

}  // namespace
}  // namespace pellar

extern "C" {

PELLARAPPBL_API int PELLARAPPBL_CALL initialize(const char16_t *launchText, const HostCallbacks *callbacks) {
    using namespace pellar;
    if (launchText == nullptr || callbacks == nullptr) {
        return 0;
    }
    hostLogFunction = callbacks->log;
    return guarded(u"initialize", 0, [&] {
        hostLog(PELLARAPPBL_LOG_PROGRESS, u"", u"Initialize called: %s", launchText);
        return processor().launch(launchText, callbacks);
    });
}

PELLARAPPBL_API const char16_t *PELLARAPPBL_CALL processMessage(const MessageRecord *record,
                                                                FreeStringCallback *freeSlot) {
    using namespace pellar;
    if (!isValidRecord(record)) {
        setFreeSlot(freeSlot, nullptr);
        return invalidArgumentsAnswer;
    }
    const char16_t *answer = guarded(u"processMessage", static_cast<const char16_t *>(nullptr),
                                     [&] { return processOne(*record, freeSlot); });
    if (answer == nullptr) {
        // The work failed before an answer was handed over: nothing to free.
        setFreeSlot(freeSlot, nullptr);
        return emptyAnswer;
    }
    return answer;
}

PELLARAPPBL_API int PELLARAPPBL_CALL finalize(const char16_t *text) {
    using namespace pellar;
    if (text == nullptr) {
        return 0;
    }
    return guarded(u"finalize", 0, [&] {
        hostLog(PELLARAPPBL_LOG_PROGRESS, u"", u"Finalize called: %s", text);
        return processor().shutdown(text);
    });
}

}  // extern "C"
