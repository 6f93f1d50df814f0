/*
 * Two fallbacks that peers share, for a message they do not serve and for a payload that is not
 * well-formed.
 */
#include "peers/Peer.h"

#include "kit/Utf.h"
#include "peers/XmlReader.h"

namespace pellar::host {

std::u16string Peer::notServed(const HostMessage &message, const char16_t *peer, PeerContext &context) {
    if (context.scripted) {
        return {};
    }
    context.trace.warning(kit::toUtf8(peer) + " does not serve the message '" + kit::toUtf8(message.messageName) +
                          "'; it answers with an empty text");
    return {};
}

std::optional<XmlElement> Peer::readPayload(const HostMessage &message, const char16_t *peer, PeerContext &context) {
    std::string error;
    // parse fills error when it fails and leaves it alone otherwise, so error has meaning in the
    // branch below and nowhere else.
    auto root = XmlReader::parse(message.payload, &error);
    if (!root) {
        context.trace.fault(kit::toUtf8(peer) + " cannot read the payload of '" + kit::toUtf8(message.messageName) +
                            "': " + error);
    }
    return root;
}

}  // namespace pellar::host
