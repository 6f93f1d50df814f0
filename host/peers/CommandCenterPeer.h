// The command center: applets register for broadcast message types, and a broadcast
// reaches only the applets that registered for its type.
#pragma once

#include <set>
#include <string>
#include <utility>

#include "peers/Peer.h"

namespace pellar::host {

class CommandCenterPeer : public Peer {
public:
    static constexpr const char16_t *name = u"CmdCtr";
    static constexpr const char16_t *userContextType = u"zhdc.app.UserContextData";

    std::u16string answer(const HostMessage &message, PeerContext &context) override;

    bool isRegistered(std::u16string_view applet, std::u16string_view type) const;

private:
    std::set<std::pair<std::u16string, std::u16string>, std::less<>> registrations;

    std::u16string registerMessages(const HostMessage &message, PeerContext &context);
};

}  // namespace pellar::host
