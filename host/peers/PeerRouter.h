// Routes the applet's messages to the host's peers by receiver kind and applet ID, as
// the container does, with one peer for each row of the peer table.
#pragma once

#include <memory>
#include <vector>

#include "peers/CommandCenterPeer.h"
#include "peers/PeerTable.h"
#include "peers/UiAppletPeer.h"

namespace pellar::host {

class PeerRouter {
public:
    PeerRouter();

    // The peer that receives the message, or null when the host has none.
    Peer *route(const HostMessage &message);

    // The two peers the runner asks directly: what the UI shows, who registered.
    UiAppletPeer &ui() { return *uiPeer; }
    const UiAppletPeer &ui() const { return *uiPeer; }
    CommandCenterPeer &commandCenter() { return *commandCenterPeer; }

private:
    std::vector<std::unique_ptr<Peer>> peers;  // in the table's order
    UiAppletPeer *uiPeer = nullptr;
    CommandCenterPeer *commandCenterPeer = nullptr;
};

}  // namespace pellar::host
