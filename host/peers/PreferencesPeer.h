// The preferences extension "HXPrefs_CoreExt": reports where the host keeps the local
// configuration, as the text of an "output" element.
#pragma once

#include "peers/Peer.h"

namespace pellar::host {

class PreferencesPeer : public Peer {
public:
    static constexpr const char16_t *appletID = u"HXPrefs_CoreExt";

    std::u16string answer(const HostMessage &message, PeerContext &context) override;
};

}  // namespace pellar::host
