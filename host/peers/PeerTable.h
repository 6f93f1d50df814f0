// The host's peers, one row each: how a message reaches the peer (its receiver kind,
// its applet ID), how the peer is made, and the name the sequence diagram gives it.
// The router and the diagram read this table only; a new peer is its file and one row.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "peers/Peer.h"

namespace pellar::host {

class PeerRouter;

struct PeerRow {
    // The receiver kind that reaches the peer without naming an applet; for a peer
    // without an applet ID ("Core", "CmdCtr"), whatever applet the message names.
    // Null for a peer that is reached by its applet ID alone.
    const char16_t *receiverKind;
    // The applet ID that reaches the peer under the kind "Applet" or "Container".
    const char16_t *appletID;
    std::unique_ptr<Peer> (*make)(PeerRouter &router);
    // The participant's short name in the sequence diagram.
    const char *diagramName;
    // Drawn on the user's side of the applet (the UI), not among the services.
    bool userSide;

    // The name the trace gives the peer as a receiver: its applet ID, else its kind.
    std::string traceName() const;
};

class PeerTable {
public:
    // Every peer, in the order the router makes them and the diagram draws them.
    static const std::vector<PeerRow> &rows();
};

}  // namespace pellar::host
