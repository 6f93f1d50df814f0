#pragma once

#include <cstdint>
#include <string>

#include "boundary/HostChannel.h"
#include "clients/AlertData.h"
#include "clients/JumpUrlData.h"
#include "clients/ServiceClientConfig.h"

namespace pellar {

// Asks the container's business-logic applet for the proxy dialog, an alert or a
// sign-on jump, and reduces each answer to a boolean or a code. A local object of one
// handler run; every request blocks until the host has returned the peer's answer.
class ContainerClient {
public:
    ContainerClient(ServiceClientConfig config, HostChannel *hostChannel);
    ContainerClient(const ContainerClient &) = delete;
    ContainerClient &operator=(const ContainerClient &) = delete;
    ContainerClient(ContainerClient &&) = delete;
    ContainerClient &operator=(ContainerClient &&) = delete;
    virtual ~ContainerClient();

    // Sends one request to the configured peer with the configured sender identity;
    // returns the answer, empty when there is none.
    virtual std::u16string sendRequest(const std::u16string &messageName, const std::u16string &payload,
                                       std::uint8_t async, std::uint8_t hostFlag2);

    // True when the container answered exactly "true".
    bool showProxyDialog();
    // Writes this client's identity into the alert's actionReceiver first, so the
    // action message comes back to this applet; true when the answer was exactly "true".
    bool showAlert(AlertData &alert);
    // The code the container answers, read by readJumpCode; 0 when there is no answer.
    std::int32_t openIDVJumpUrl(const JumpUrlData &jump);
    // The container's answer to the jump request as it came, empty when there is none,
    // for callers that must tell "no answer" apart from the code 0.
    std::u16string requestIDVJump(const JumpUrlData &jump);

    // Whether showAlert writes this client's identity into the alert (a setting).
    bool stampsReceiverInfo = true;

private:
    ServiceClientConfig config;
    HostChannel *hostChannel;
};

// Reads a jump answer as the C library's base-10 wide-string conversion does: leading
// white space skipped, an optional sign, digits up to the first other character, no
// digits giving 0, saturated to 64 bits on overflow; the low 32 bits of that value.
[[nodiscard]] std::int32_t readJumpCode(const std::u16string &answer);

}  // namespace pellar
