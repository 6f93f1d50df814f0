/*
 * Makes one peer for each table row and finds the peer a message goes to. The peers are kept in
 * the order of the rows, because route uses the index of a matching row to pick the peer.
 */
#include "peers/PeerRouter.h"

#include <stdexcept>

namespace pellar::host {

PeerRouter::PeerRouter() {
    for (const PeerRow &row : PeerTable::rows()) {
        // The core's make function calls ui() on this router while it is still being built, so
        // uiPeer must be set as soon as the UI's row is done.
        peers.push_back(row.make(*this));
        Peer *peer = peers.back().get();
        uiPeer = uiPeer != nullptr ? uiPeer : dynamic_cast<UiAppletPeer *>(peer);
        commandCenterPeer = commandCenterPeer != nullptr ? commandCenterPeer : dynamic_cast<CommandCenterPeer *>(peer);
    }
    if (uiPeer == nullptr || commandCenterPeer == nullptr) {
        throw std::logic_error("the peer table lacks the UI applet or the command center");
    }
}

Peer *PeerRouter::route(const HostMessage &message) {
    const std::u16string &kind = message.receiverKind;
    const std::u16string &id = message.receiverAppletID;
    const auto &rows = PeerTable::rows();
    // By kind first: the core and the command center whatever applet is named, the
    // container when no applet is.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // A row that also has an applet ID matches by kind just when the message names no applet;
        // "Container" with an ID goes on to the second loop.
        if (rows[i].receiverKind != nullptr && kind == rows[i].receiverKind &&
            (rows[i].appletID == nullptr || id.empty())) {
            return peers[i].get();
        }
    }
    if (kind != u"Applet" && kind != u"Container") {
        return nullptr;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].appletID != nullptr && id == rows[i].appletID) {
            return peers[i].get();
        }
    }
    return nullptr;
}

}  // namespace pellar::host
