#include "peers/CorePeer.h"

#include "kit/Utf.h"
#include "peers/XmlEscape.h"
#include "peers/XmlReader.h"

namespace pellar::host {
namespace {

constexpr const char16_t *core = u"Core";

}  // namespace

std::u16string CorePeer::answer(const HostMessage &message, PeerContext &context) {
    if (message.messageName == u"LoadApplet") {
        return loadApplet(message, context);
    }
    if (message.messageName == u"GetAppletRelation") {
        return relation(message, context);
    }
    return notServed(message, core, context);
}

std::u16string CorePeer::loadApplet(const HostMessage &message, PeerContext &context) {
    auto applet = readPayload(message, core, context);
    if (!applet) {
        return u"Failure";
    }
    const std::u16string *id = applet->attribute(u"appletID");
    const std::u16string *version = applet->attribute(u"appletVersion");
    if (applet->name != u"applet" || id == nullptr) {
        context.trace.fault("LoadApplet names no applet: " + kit::toUtf8(message.payload));
        return u"Failure";
    }
    if (*id != UiAppletPeer::appletID) {
        context.trace.note(core, u"has no applet \"" + *id + u"\" to load");
        return u"Failure";
    }
    ui.load();
    context.trace.note(core, u"loads " + *id + u" " + (version == nullptr ? u"(no version)" : *version));
    return u"Success";
}

std::u16string CorePeer::relation(const HostMessage &message, PeerContext &context) {
    std::u16string name;
    if (message.senderAppletID == context.settings.appletId) {
        name = UiAppletPeer::appletID;
    } else if (message.senderAppletID == UiAppletPeer::appletID) {
        name = context.settings.appletId;
    }
    if (name.empty()) {
        context.trace.note(core, message.senderAppletID + u" has no related applet");
        return u"<relation/>";
    }
    context.trace.note(core, u"the relative of " + message.senderAppletID + u" is " + name + u" 1.0");
    return u"<relation><relative_name>" + escapeXml(name) +
           u"</relative_name><relative_version>1.0</relative_version></relation>";
}

}  // namespace pellar::host
