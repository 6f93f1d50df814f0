#include "peers/PeerRouter.h"

namespace pellar::host {

Peer *PeerRouter::route(const HostMessage &message) {
    const std::u16string &kind = message.receiverKind;
    const std::u16string &id = message.receiverAppletID;
    if (kind == u"Core") {
        return &core_;
    }
    if (kind == u"CmdCtr") {
        return &commandCenter_;
    }
    if (kind != u"Applet" && kind != u"Container") {
        return nullptr;
    }
    if (id == ContainerPeer::appletID || (kind == u"Container" && id.empty())) {
        return &container_;
    }
    if (id == UiAppletPeer::appletID) {
        return &ui_;
    }
    if (id == LocalizationPeer::appletID) {
        return &localization_;
    }
    if (id == AnalyticsPeer::appletID) {
        return &analytics_;
    }
    if (id == PreferencesPeer::appletID) {
        return &preferences_;
    }
    return nullptr;
}

}  // namespace pellar::host
