// A peer of the host that the applet talks to through sendMessage. Each peer reads the
// payloads it is sent, does what its real counterpart would and answers in the form the
// applet reads.
#pragma once

#include <optional>
#include <string>

#include "model/HostMessage.h"
#include "model/Observations.h"
#include "peers/AppletFolder.h"
#include "peers/PeerSettings.h"
#include "peers/XmlElement.h"
#include "trace/Trace.h"

namespace pellar::host {

struct PeerContext {
    const PeerSettings &settings;
    const AppletFolder &folder;
    Observations &observed;
    Trace &trace;
    // The session answers in the peer's place: the peer acts on the message, and a
    // message it does not serve is no warning.
    bool scripted = false;
};

class Peer {
public:
    virtual ~Peer() = default;
    virtual std::u16string answer(const HostMessage &message, PeerContext &context) = 0;

protected:
    // The answer to a message this peer does not serve: empty, with a warning.
    static std::u16string notServed(const HostMessage &message, const char16_t *peer, PeerContext &context);
    // The payload's document element; nothing, with an error in the trace, when the
    // payload is not well-formed XML (the applet must send well-formed payloads).
    static std::optional<XmlElement> readPayload(const HostMessage &message, const char16_t *peer,
                                                 PeerContext &context);
};

}  // namespace pellar::host
