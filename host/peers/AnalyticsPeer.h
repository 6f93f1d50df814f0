// The analytics extension "Analytics_CoreExt": records each event and shows it in one
// line.
#pragma once

#include "peers/Peer.h"

namespace pellar::host {

class AnalyticsPeer : public Peer {
public:
    static constexpr const char16_t *appletID = u"Analytics_CoreExt";

    std::u16string answer(const HostMessage &message, PeerContext &context) override;
};

}  // namespace pellar::host
