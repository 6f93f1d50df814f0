#pragma once

#include <cstdint>
#include <string>

#include "PellarAppBL/PellarAppBL.h"
#include "boundary/AppletMessage.h"
#include "boundary/HostChannel.h"
#include "messaging/AppletIdentity.h"
#include "messaging/HandlerEntry.h"
#include "messaging/HandlerResult.h"

namespace pellar {

// Base of every message processor: the applet's identity, the host channel, dispatch
// of inbound messages by name and the outbound send operations. The virtual operations
// keep a fixed slot order (destructor first, reservedHook last): the contract numbers
// the slots, so none is reordered, removed or added in between, and reservedHook stays
// although nothing calls it.
class ProcessMessageManager {
public:
    ProcessMessageManager() = default;
    ProcessMessageManager(const ProcessMessageManager &) = delete;
    ProcessMessageManager &operator=(const ProcessMessageManager &) = delete;

    // The slot numbers stand beside the operations.
    // clang-format off
    virtual ~ProcessMessageManager();                                                      // 0
    virtual int launch(const std::u16string &launchText, const HostCallbacks *callbacks);  // 1
    virtual int shutdown(const std::u16string &text);                                      // 2
    // Serves an inbound record by its message name: a payload handler reads the payload
    // where the record holds it, a message handler gets a copy of the whole message.
    virtual bool dispatch(const MessageRecord &record, HandlerResult &result);  // 3
    virtual HostChannel *hostChannel();                                         // 4
    virtual std::u16string send(AppletMessage &message);                        // 5
    virtual std::u16string sendToCore(const std::u16string &messageName,
                                      const std::u16string &payload);  // 6
    virtual std::u16string sendToCoreAsync(const std::u16string &messageName,
                                           const std::u16string &payload);  // 7
    virtual std::u16string sendToContainer(const std::u16string &messageName,
                                           const std::u16string &payload);  // 8
    virtual std::u16string sendToContainerAsync(const std::u16string &messageName,
                                                const std::u16string &payload);  // 9
    virtual std::u16string sendToApplet(const std::u16string &receiverAppletID,
                                        const std::u16string &receiverAppletVersion, const std::u16string &messageName,
                                        const std::u16string &payload);  // 10
    virtual std::u16string sendToAppletAsync(const std::u16string &receiverAppletID,
                                             const std::u16string &receiverAppletVersion,
                                             const std::u16string &messageName,
                                             const std::u16string &payload);  // 11
    virtual std::u16string sendToRelative(const std::u16string &messageName, const std::u16string &payload,
                                          std::uint8_t async);             // 12
    virtual std::u16string sendMessageToRelative(AppletMessage &message);  // 13
    virtual void *reservedHook();                                          // 14
    // clang-format on

    static void registerMessageHandler(const std::u16string &messageName, MessageHandler handler);
    static void registerPayloadHandler(const std::u16string &messageName, PayloadHandler handler);

    // appletDIR joined with "resource" by the path-append rule.
    std::u16string getResourcePath() const;

    AppletIdentity identity;
    std::u16string appletDIR;
    HostChannel host;
    std::u16string relativeName;
    std::u16string relativeVersion;

protected:
    // Asks the core for the related applet and fills relativeName and relativeVersion.
    void getAppletRelation();

    // What a launch changes, kept aside so that a launch that fails part-way (memory
    // running out) can put it back: the host channel, the XML layer's log function, the
    // identity and the applet's folder.
    struct LaunchState {
        HostChannel host;
        LogCallback xmlLog = nullptr;
        AppletIdentity identity;
        std::u16string appletDIR;
    };
    LaunchState launchState() const;
    void restoreLaunchState(LaunchState &state) noexcept;

private:
    void useCallbacks(const HostCallbacks &callbacks) noexcept;
    void readLaunchText(const std::u16string &launchText);
};

}  // namespace pellar
