// Routes the applet's messages to the host's peers by receiver kind and applet ID, as
// the container does.
#pragma once

#include "peers/AnalyticsPeer.h"
#include "peers/CommandCenterPeer.h"
#include "peers/ContainerPeer.h"
#include "peers/CorePeer.h"
#include "peers/LocalizationPeer.h"
#include "peers/PreferencesPeer.h"
#include "peers/UiAppletPeer.h"

namespace pellar::host {

class PeerRouter {
public:
    // The peer that receives the message, or null when the host has none.
    Peer *route(const HostMessage &message);

    UiAppletPeer &ui() { return ui_; }
    const UiAppletPeer &ui() const { return ui_; }
    CommandCenterPeer &commandCenter() { return commandCenter_; }

private:
    UiAppletPeer ui_;
    CorePeer core_{ui_};
    CommandCenterPeer commandCenter_;
    ContainerPeer container_;
    LocalizationPeer localization_;
    AnalyticsPeer analytics_;
    PreferencesPeer preferences_;
};

}  // namespace pellar::host
