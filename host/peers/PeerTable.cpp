/*
 * Lists the peers and the functions that make them, all with one signature so that the router can
 * run through the rows in a single loop.
 */
#include "peers/PeerTable.h"

#include "kit/Utf.h"
#include "peers/AnalyticsPeer.h"
#include "peers/CommandCenterPeer.h"
#include "peers/ContainerPeer.h"
#include "peers/CorePeer.h"
#include "peers/LocalizationPeer.h"
#include "peers/PeerRouter.h"
#include "peers/PreferencesPeer.h"
#include "peers/UiAppletPeer.h"

namespace pellar::host {

namespace {

// The router parameter is there to fit PeerRow::make; peers made here take nothing from it.
template <typename P>
std::unique_ptr<Peer> make(PeerRouter &) {
    return std::make_unique<P>();
}

// The core loads the UI applet, so it is made after it and knows it.
std::unique_ptr<Peer> makeCore(PeerRouter &router) { return std::make_unique<CorePeer>(router.ui()); }

}  // namespace

// The container's row has both a kind and an applet ID, and the ID wins.
std::string PeerRow::traceName() const { return kit::toUtf8(appletID != nullptr ? appletID : receiverKind); }

// Built on the first call and shared from then on. The UI's row must stay above the core's, since
// makeCore asks the router for a UI peer that already exists.
const std::vector<PeerRow> &PeerTable::rows() {
    static const std::vector<PeerRow> table = {
        {nullptr, UiAppletPeer::appletID, &make<UiAppletPeer>, "UI", true},
        {u"Core", nullptr, &makeCore, "Core", false},
        {CommandCenterPeer::name, nullptr, &make<CommandCenterPeer>, "CmdCtr", false},
        {u"Container", ContainerPeer::appletID, &make<ContainerPeer>, "Container", false},
        {nullptr, LocalizationPeer::appletID, &make<LocalizationPeer>, "Loc", false},
        {nullptr, AnalyticsPeer::appletID, &make<AnalyticsPeer>, "Analytics", false},
        {nullptr, PreferencesPeer::appletID, &make<PreferencesPeer>, "Prefs", false},
    };
    return table;
}

}  // namespace pellar::host
