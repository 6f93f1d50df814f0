#pragma once

#include <string>
#include <utility>

#include "boundary/HostChannel.h"
#include "messaging/AppletIdentity.h"

namespace pellar {

// Talks to the command center with the sender identity it was made with (the one of the
// launch that made it), straight through the host channel: the processor fills in no
// sender of its own.
class CommandCenterClient {
public:
    CommandCenterClient(HostChannel *hostChannel, AppletIdentity senderIdentity)
        : identity(std::move(senderIdentity)), host(hostChannel) {}

    // False (and nothing sent) for an empty name; otherwise true whatever the answer.
    bool sendToCommandCenter(const std::u16string &messageName, const std::u16string &payload,
                             const std::u16string &receiverAppletID, const std::u16string &receiverAppletVersion,
                             const std::u16string &receiverAppletInstanceID) const;

    AppletIdentity identity;

private:
    HostChannel *host;
};

}  // namespace pellar
