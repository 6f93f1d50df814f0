#include "peers/ContainerPeer.h"

namespace pellar::host {

std::u16string ContainerPeer::answer(const HostMessage &message, PeerContext &context) {
    const std::u16string &name = message.messageName;
    if (name == u"getIDVClientID") {
        context.trace.note(appletID, u"identity client ID " + context.settings.clientId);
        return context.settings.clientId;
    }
    if (name == u"OpenIDVJumpURL") {
        return openJump(message, context);
    }
    if (name == u"ShowAlert") {
        return showAlert(message, context);
    }
    if (name == u"ShowProxyDialog") {
        ++context.observed.proxyDialogs;
        context.trace.note(appletID, u"shows the proxy credentials dialog");
        return u"true";
    }
    return notServed(message, appletID, context);
}

std::u16string ContainerPeer::codeMeaning(std::u16string_view code) {
    if (code == u"0") {
        return u"opened";
    }
    if (code == u"66" || code == u"68") {
        return u"no network";
    }
    if (code == u"190" || code == u"191") {
        return u"proxy credentials required";
    }
    return u"code of the session";
}

std::u16string ContainerPeer::openJump(const HostMessage &message, PeerContext &context) {
    const std::u16string &code = context.settings.jumpCode;
    auto jump = readPayload(message, appletID, context);
    if (!jump) {
        return code;
    }
    std::u16string address = jump->textOf(u"redirectURI");
    context.observed.opened.push_back(address);
    context.trace.note(appletID, u"opens " + (address.empty() ? u"(no address)" : address));
    context.trace.note(appletID, u"  sign-on jump: client " + jump->textOf(u"clientId") + u", response " +
                                     jump->textOf(u"responseType") + u", scope " + jump->textOf(u"scope"));
    if (code != u"0") {
        context.trace.note(appletID, u"  answers " + code + u": " + codeMeaning(code));
    }
    return code;
}

std::u16string ContainerPeer::showAlert(const HostMessage &message, PeerContext &context) {
    auto alert = readPayload(message, appletID, context);
    if (!alert) {
        return u"false";
    }
    std::u16string visibility = alert->textOf(u"visibilityState");
    context.observed.alerts.push_back(visibility);
    std::u16string receiver;
    if (const XmlElement *info = alert->find(u"ActionReceiverClientInfo")) {
        receiver = info->textOf(u"id");
    }
    context.trace.note(appletID, u"shows the alert " + visibility + u" (icon " + alert->textOf(u"iconType") +
                                     (alert->textOf(u"isModal") == u"true" ? u", modal" : u"") + u")");
    std::u16string action = alert->textOf(u"onActionMessage");
    if (!action.empty()) {
        // The host shows the alert and never clicks it: the action's message comes only
        // when a session plays it.
        context.trace.note(appletID, u"  a click would send " + action + u" to " +
                                         (receiver.empty() ? u"(no receiver)" : receiver) +
                                         u" (a session clicks it with: ui " + action + u")");
    }
    return u"true";
}

}  // namespace pellar::host
