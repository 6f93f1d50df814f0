#pragma once

#include <string>
#include <utility>

#include "boundary/HostChannel.h"
#include "messaging/AppletIdentity.h"

namespace pellar {

// Talks to the command center with a fixed sender identity, straight through the
// host channel (no sender filling by the processor).
class CommandCenterClient {
public:
    CommandCenterClient(HostChannel *hostChannel, AppletIdentity senderIdentity)
        : host(hostChannel), identity(std::move(senderIdentity)) {}

    // False (and nothing sent) for an empty name; otherwise true whatever the answer.
    bool sendToCommandCenter(const std::u16string &messageName, const std::u16string &payload,
                             const std::u16string &receiverAppletID, const std::u16string &receiverAppletVersion,
                             const std::u16string &receiverAppletInstanceID) const;

    HostChannel *host;
    AppletIdentity identity;
};

}  // namespace pellar
