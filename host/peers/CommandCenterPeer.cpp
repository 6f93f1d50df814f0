#include "peers/CommandCenterPeer.h"

#include "kit/Utf.h"

namespace pellar::host {
namespace {

std::u16string trimmed(std::u16string_view s) {
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return std::u16string(s);
}

}  // namespace

std::u16string CommandCenterPeer::answer(const HostMessage &message, PeerContext &context) {
    if (message.messageName == u"ZHDC.CmdCntr.registerMsg") {
        return registerMessages(message, context);
    }
    return notServed(message, name, context);
}

std::u16string CommandCenterPeer::registerMessages(const HostMessage &message, PeerContext &context) {
    auto types = readPayload(message, name, context);
    if (!types) {
        return u"false";
    }
    std::u16string registered;
    for (const XmlElement *type : types->findAll(u"msgType")) {
        std::u16string t = trimmed(type->text);
        if (t.empty()) {
            continue;
        }
        registrations.emplace(message.senderAppletID, t);
        registered += (registered.empty() ? u"" : u", ") + t;
    }
    if (registered.empty()) {
        context.trace.note(name, message.senderAppletID + u" registers for no message type");
        return u"false";
    }
    context.trace.note(name, message.senderAppletID + u" registered for " + registered);
    return u"true";
}

bool CommandCenterPeer::isRegistered(std::u16string_view applet, std::u16string_view type) const {
    return registrations.contains(std::pair<std::u16string, std::u16string>(applet, type));
}

}  // namespace pellar::host
