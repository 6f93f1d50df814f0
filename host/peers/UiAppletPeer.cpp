/*
 * Stands in for the applet that draws the panel, as a small state machine. load() opens the gate,
 * INIT fills in the tab name, texts and visibility, and ShowPanel and HidePanel then change the
 * visibility alone. The query methods report that state and hold texts back until an INIT has
 * succeeded. The payload builders are static and do not touch the state.
 */
#include "peers/UiAppletPeer.h"

#include <utility>

#include "kit/Utf.h"
#include "peers/XmlEscape.h"
#include "peers/XmlReader.h"

namespace pellar::host {

void UiAppletPeer::load() { loaded = true; }

std::u16string UiAppletPeer::answer(const HostMessage &message, PeerContext &context) {
    if (!loaded) {
        context.trace.fault("the applet sent '" + kit::toUtf8(message.messageName) +
                            "' to Pellview_UI before the core was asked to load it; the message is lost");
        return {};
    }
    if (message.messageName == u"INIT") {
        return init(message, context);
    }
    if (message.messageName == u"ShowPanel" || message.messageName == u"HidePanel") {
        return show(message.messageName == u"ShowPanel", context);
    }
    return notServed(message, appletID, context);
}

std::u16string UiAppletPeer::init(const HostMessage &message, PeerContext &context) {
    auto data = readPayload(message, appletID, context);
    // This return comes before any field is changed, so an unreadable INIT leaves the state of an
    // earlier one in place.
    if (!data) {
        return u"Failure";
    }
    initialized = true;
    tab = data->textOf(u"tabDisplayName");
    // The comparison is exact: "True", "1" or a missing element all leave the panel hidden.
    visible = data->textOf(u"isPellviewEnabled") == u"true";
    // A repeated INIT replaces the earlier texts instead of adding to them.
    shownTexts.clear();
    if (const XmlElement *strings = data->find(u"localizedStrings")) {
        for (const XmlElement *loc : strings->findAll(u"loc")) {
            const std::u16string *id = loc->attribute(u"id");
            shownTexts.emplace_back(id == nullptr ? u"(no id)" : *id, loc->text);
        }
    }
    context.trace.note(appletID, summary());
    for (const auto &[id, value] : shownTexts) {
        std::u16string line = u"  " + id;
        line += u": ";
        line += value;
        context.trace.note(appletID, line);
    }
    return u"Success";
}

std::u16string UiAppletPeer::show(bool shown, PeerContext &context) {
    // Takes effect even before INIT, but a later INIT overwrites it with its own
    // isPellviewEnabled.
    visible = shown;
    if (!initialized) {
        context.trace.warning("Pellview_UI is asked to change the panel before its INIT; it has nothing to show");
    }
    context.trace.note(appletID, summary());
    return u"Success";
}

std::u16string UiAppletPeer::summary() const {
    std::u16string out = visible ? u"panel visible" : u"panel hidden";
    out += u", tab \"" + tab + u"\"";
    // text() gives nothing before INIT, so the heading is left out then.
    if (auto heading = text(u"heading")) {
        out += u", heading \"" + *heading + u"\"";
    }
    return out;
}

std::u16string UiAppletPeer::panelState() const {
    if (!loaded) {
        return u"not-loaded";
    }
    // ShowPanel before INIT sets visible, yet the panel still counts as hidden because it has no
    // content.
    return initialized && visible ? u"visible" : u"hidden";
}

std::optional<std::u16string> UiAppletPeer::text(std::u16string_view id) const {
    if (!initialized) {
        return std::nullopt;
    }
    // "tab" is reserved for the tab name, so a display text with that id cannot be reached here,
    // though texts() still lists it. Among display texts with the same id, the first one wins.
    if (id == u"tab") {
        return tab;
    }
    for (const auto &[key, value] : shownTexts) {
        if (key == id) {
            return value;
        }
    }
    return std::nullopt;
}

std::vector<std::pair<std::u16string, std::u16string>> UiAppletPeer::texts() const {
    if (!initialized) {
        return {};
    }
    std::vector<std::pair<std::u16string, std::u16string>> out{{u"tab", tab}};
    out.insert(out.end(), shownTexts.begin(), shownTexts.end());
    return out;
}

std::u16string UiAppletPeer::searchPayload(std::u16string_view query, const PeerSettings &settings) {
    std::u16string out = u"<data><message>openSearchURL</message><queryData>" + escapeXml(query) + u"</queryData>";
    // An unset option leaves the element out, while one set to an empty text still writes an empty
    // element. The same holds for uiAnalytics below.
    if (settings.targetUrl) {
        out += u"<targetURL>" + escapeXml(*settings.targetUrl) + u"</targetURL>";
    }
    if (settings.uiAnalytics) {
        out += u"<shouldPellarHandleAnalytics>" + escapeXml(*settings.uiAnalytics) + u"</shouldPellarHandleAnalytics>";
    }
    return out + u"</data>";
}

std::u16string UiAppletPeer::actionPayload(std::u16string_view action) {
    return u"<data><message>" + escapeXml(action) + u"</message></data>";
}

std::u16string UiAppletPeer::logPayload(std::u16string_view text) {
    return u"<xmldata><logInfo>" + escapeXml(text) + u"</logInfo></xmldata>";
}

}  // namespace pellar::host
