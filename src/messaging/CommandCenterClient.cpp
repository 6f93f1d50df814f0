#include "messaging/CommandCenterClient.h"

#include "boundary/AppletMessage.h"

namespace pellar {

bool CommandCenterClient::sendToCommandCenter(const std::u16string &messageName, const std::u16string &payload,
                                              const std::u16string &receiverAppletID,
                                              const std::u16string &receiverAppletVersion,
                                              const std::u16string &receiverAppletInstanceID) const {
    if (messageName.empty()) {
        return false;
    }
    AppletMessage message;
    message.receiverKind = u"CmdCtr";
    message.receiverAppletID = receiverAppletID;
    message.receiverAppletVersion = receiverAppletVersion;
    message.receiverAppletInstanceID = receiverAppletInstanceID;
    message.senderAppletID = identity.appletID;
    message.senderAppletVersion = identity.appletVersion;
    message.senderAppletInstanceID = identity.appletInstanceID;
    message.messageName = messageName;
    message.payload = payload;
    message.async = 1;
    // The command center's answer carries nothing the applet acts on.
    if (host != nullptr) {
        host->send(message);
    }
    return true;
}

}  // namespace pellar
