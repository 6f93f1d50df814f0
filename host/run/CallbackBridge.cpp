/*
 * Gives plain function pointers to the applet and forwards their calls to whichever handler is
 * active. Constructing a bridge sets the static active pointer, which the thunks check for null
 * before they use it. Standard exceptions from a handler are caught in the thunk and become a null
 * answer, false or a reported failure.
 */
#include "run/CallbackBridge.h"

#include <cstdarg>
#include <exception>
#include <utility>

namespace pellar::host {

CallbackHandler *CallbackBridge::active = nullptr;

CallbackBridge::CallbackBridge(CallbackHandler &target) : handler(target) { active = &handler; }

CallbackBridge::~CallbackBridge() {
    // A bridge made later may have taken over active, so a bridge clears it only while its own
    // handler is still in place.
    if (active == &handler) {
        active = nullptr;
    }
}

HostCallbacks CallbackBridge::callbacks() {
    HostCallbacks callbacks{};
    callbacks.sendMessage = &CallbackBridge::sendThunk;
    callbacks.log = &CallbackBridge::logThunk;
    return callbacks;
}

const char16_t *CallbackBridge::sendThunk(MessageRecord *record, FreeStringCallback *freeSlot) {
    if (active == nullptr) {
        return nullptr;
    }
    try {
        return active->onSend(record, freeSlot);
    } catch (const std::exception &e) {
        active->onFailure(std::string("the host failed to answer a message: ") + e.what());
        return nullptr;
    }
}

bool CallbackBridge::freeThunk(const char16_t *text) {
    try {
        return active != nullptr && active->onFree(text);
    } catch (const std::exception &) {
        return false;
    }
}

void CallbackBridge::logThunk(int level, const char16_t *module, const char16_t *component, const char16_t *,
                              const char16_t *, const char16_t *format, ...) {
    std::va_list args;
    va_start(args, format);  // NOLINT(cppcoreguidelines-pro-bounds-array-to-pointer-decay): va_list is an array
    kit::LogText line;
    // Rendering has its own try block so that va_end is still reached when it throws; the
    // substitute text then goes to the handler like any other line.
    try {
        line = kit::LogFormat::render(format, &args);
    } catch (const std::exception &) {
        line.text = line.readable = u"(the host could not format this line)";
    }
    va_end(args);  // NOLINT(cppcoreguidelines-pro-bounds-array-to-pointer-decay): va_list is an array
    if (active == nullptr) {
        return;
    }
    try {
        active->onLog(level, module, component, std::move(line));
    } catch (const std::exception &e) {
        active->onFailure(std::string("the host failed to record a log line: ") + e.what());
    }
}

}  // namespace pellar::host
