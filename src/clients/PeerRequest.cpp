#include "clients/PeerRequest.h"

#include <utility>

namespace pellar {

AppletMessage peerRequest(const ServiceClientConfig &config, std::u16string receiverKind,
                          const std::u16string &messageName, const std::u16string &payload) {
    AppletMessage message;
    message.receiverAppletID = config.peerAppletID;
    message.receiverAppletVersion = config.peerAppletVersion;
    message.receiverKind = std::move(receiverKind);
    message.senderAppletID = config.ownAppletID;
    message.senderAppletVersion = config.ownAppletVersion;
    message.senderAppletInstanceID = config.ownInstanceID;
    message.messageName = messageName;
    message.payload = payload;
    return message;
}

}  // namespace pellar
