/*
 * Answers a request for the path of the local configuration. Once the message name is accepted,
 * each outcome is an output element, left empty when the request is unusable or no path is set.
 */
#include "peers/PreferencesPeer.h"

#include "kit/Utf.h"
#include "peers/XmlEscape.h"
#include "peers/XmlReader.h"

namespace pellar::host {

std::u16string PreferencesPeer::answer(const HostMessage &message, PeerContext &context) {
    if (message.messageName != u"GetLocalConfigXmlPath") {
        return notServed(message, appletID, context);
    }
    auto request = readPayload(message, appletID, context);
    if (!request) {
        return u"<output/>";
    }
    // A missing appID and an empty one both come back as an empty text, so one check covers both.
    std::u16string app = request->textOf(u"appID");
    if (app.empty()) {
        context.trace.fault("GetLocalConfigXmlPath names no application: " + kit::toUtf8(message.payload));
        return u"<output/>";
    }
    if (!context.settings.localConfig) {
        context.trace.note(appletID, u"no local configuration for " + app);
        return u"<output/>";
    }
    std::u16string path = kit::pathToUtf16(*context.settings.localConfig);
    context.trace.note(appletID, u"local configuration of " + app + u": " + path);
    // A path may contain an ampersand, which would make the answer malformed if it went in
    // unescaped.
    return u"<output>" + escapeXml(path) + u"</output>";
}

}  // namespace pellar::host
