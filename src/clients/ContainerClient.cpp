#include "clients/ContainerClient.h"

#include <limits>
#include <utility>

#include "clients/PeerRequest.h"

namespace pellar {

ContainerClient::ContainerClient(ServiceClientConfig clientConfig, HostChannel *channel)
    : config(std::move(clientConfig)), hostChannel(channel) {}

ContainerClient::~ContainerClient() = default;

std::u16string ContainerClient::sendRequest(const std::u16string &messageName, const std::u16string &payload,
                                            std::uint8_t async, std::uint8_t hostFlag2) {
    AppletMessage message =
        peerRequest(config, config.extra.empty() ? std::u16string(u"Applet") : config.extra, messageName, payload);
    message.async = async;
    message.hostFlag2 = hostFlag2;
    if (hostChannel == nullptr) {
        return {};
    }
    return hostChannel->send(message);
}

bool ContainerClient::showProxyDialog() {
    // Marked asynchronous for the container, but the answer still comes back before
    // the send returns, and it tells whether the dialog was shown.
    return sendRequest(u"ShowProxyDialog", u"<container/>", 1, 0) == u"true";
}

bool ContainerClient::showAlert(AlertData &alert) {
    if (stampsReceiverInfo) {
        alert.actionReceiver.id = config.ownAppletID;
        alert.actionReceiver.version = config.ownAppletVersion;
        alert.actionReceiver.instanceId = config.ownInstanceID;
    }
    return sendRequest(u"ShowAlert", alert.toXMLString(), 0, 0) == u"true";
}

std::u16string ContainerClient::requestIDVJump(const JumpUrlData &jump) {
    return sendRequest(u"OpenIDVJumpURL", jump.toXMLString(), 0, 0);
}

std::int32_t ContainerClient::openIDVJumpUrl(const JumpUrlData &jump) { return readJumpCode(requestIDVJump(jump)); }

namespace {

// The white space of the C library's "C" locale.
bool isBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

std::int32_t readJumpCode(const std::u16string &answer) {
    std::size_t i = 0;
    while (i < answer.size() && isBlank(answer[i])) {
        ++i;
    }
    bool negative = false;
    if (i < answer.size() && (answer[i] == u'+' || answer[i] == u'-')) {
        negative = answer[i] == u'-';
        ++i;
    }
    // Accumulate the magnitude unsigned; the most negative 64-bit value has one more
    // unit of magnitude than the most positive one.
    const std::uint64_t limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    std::uint64_t magnitude = 0;
    bool overflow = false;
    for (; i < answer.size() && answer[i] >= u'0' && answer[i] <= u'9'; ++i) {
        const auto digit = static_cast<std::uint64_t>(answer[i] - u'0');
        if (overflow || magnitude > (limit - digit) / 10) {
            overflow = true;
            continue;
        }
        magnitude = magnitude * 10 + digit;
    }
    // An overflow saturates at the limit; otherwise two's complement negation.
    const std::uint64_t bits = overflow ? limit : (negative ? ~magnitude + 1 : magnitude);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
}

}  // namespace pellar
