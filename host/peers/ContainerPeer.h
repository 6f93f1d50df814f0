// The container's business-logic applet "HXContainer_BL": reports the identity client
// ID, opens addresses behind a sign-on jump of the identity service (answering the
// session's code), and shows alerts and the proxy-credentials dialog.
#pragma once

#include "peers/Peer.h"

namespace pellar::host {

class ContainerPeer : public Peer {
public:
    static constexpr const char16_t *appletID = u"HXContainer_BL";

    std::u16string answer(const HostMessage &message, PeerContext &context) override;

    // What a jump code means to the container.
    static std::u16string codeMeaning(std::u16string_view code);

private:
    static std::u16string openJump(const HostMessage &message, PeerContext &context);
    static std::u16string showAlert(const HostMessage &message, PeerContext &context);
};

}  // namespace pellar::host
