#pragma once

#include <string>

namespace pellar {

// How a peer client addresses its peer and names itself as sender.
struct ServiceClientConfig {
    std::u16string ownAppletID;
    std::u16string ownAppletVersion;
    std::u16string ownInstanceID;
    std::u16string peerAppletID;
    std::u16string peerAppletVersion;
    // One client-specific text: the container client's receiver kind (when not empty),
    // the local configuration's application ID.
    std::u16string extra;
};

}  // namespace pellar
