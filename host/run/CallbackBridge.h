// The applet's callbacks (sendMessage, the log function, the free function of the
// host's answers) are plain C functions without a context pointer: the bridge hands
// them to the one active handler, so one session runs at a time (the host runs one per
// process). Nothing may unwind through the applet's frames: a failure of the host
// inside a callback ends the call with an empty answer and goes to the handler.
#pragma once

#include <PellarAppBL/PellarAppBL.h>
#include <string>

#include "kit/LogFormat.h"

namespace pellar::host {

class CallbackHandler {
public:
    virtual ~CallbackHandler() = default;
    virtual const char16_t *onSend(MessageRecord *record, FreeStringCallback *freeSlot) = 0;
    // False when the text is no answer of the host that is still outstanding.
    virtual bool onFree(const char16_t *text) = 0;
    // line: the format rendered by the kit, with any directive outside the contract.
    virtual void onLog(int level, const char16_t *module, const char16_t *component, kit::LogText line) = 0;
    // A failure of the host itself inside a callback, reported instead of thrown.
    virtual void onFailure(const std::string &what) = 0;
};

class CallbackBridge {
public:
    // The handler becomes the active one until the bridge is destroyed.
    explicit CallbackBridge(CallbackHandler &target);
    ~CallbackBridge();
    CallbackBridge(const CallbackBridge &) = delete;
    CallbackBridge &operator=(const CallbackBridge &) = delete;

    // The callbacks initialize hands to the applet.
    static HostCallbacks callbacks();
    // The free function that goes with every allocated answer of the host.
    static FreeStringCallback freeFunction() { return &freeThunk; }

private:
    CallbackHandler &handler;
    static CallbackHandler *active;

    static const char16_t *PELLARAPPBL_CALL sendThunk(MessageRecord *record, FreeStringCallback *freeSlot);
    static bool PELLARAPPBL_CALL freeThunk(const char16_t *text);
    static void PELLARAPPBL_CALL logThunk(int level, const char16_t *module, const char16_t *component,
                                          const char16_t *text1, const char16_t *text2, const char16_t *format, ...);
};

}  // namespace pellar::host
