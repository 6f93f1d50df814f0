// The container's core: loads applets on request ("LoadApplet") and names an applet's
// related applet ("GetAppletRelation"). The panel's business-logic applet and its UI
// applet are each other's relatives.
#pragma once

#include "peers/Peer.h"
#include "peers/UiAppletPeer.h"

namespace pellar::host {

class CorePeer : public Peer {
public:
    explicit CorePeer(UiAppletPeer &uiApplet) : ui(uiApplet) {}
    std::u16string answer(const HostMessage &message, PeerContext &context) override;

private:
    UiAppletPeer &ui;

    std::u16string loadApplet(const HostMessage &message, PeerContext &context);
    static std::u16string relation(const HostMessage &message, PeerContext &context);
};

}  // namespace pellar::host
