#pragma once

#include <string>

#include "boundary/AppletMessage.h"
#include "clients/ServiceClientConfig.h"

namespace pellar {

// A request of a peer client: addressed to the configured peer as receiverKind, sent
// by the configured applet; flags at their defaults.
AppletMessage peerRequest(const ServiceClientConfig &config, std::u16string receiverKind,
                          const std::u16string &messageName, const std::u16string &payload);

}  // namespace pellar
