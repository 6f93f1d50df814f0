/*
 * Folds trace events into a small state and draws that state as HTML. The events must come in
 * trace order, since later ones overwrite what earlier ones set; the drawing can be asked for
 * after any event and shows the panel at that point. Payloads arrive as UTF-8, are parsed as
 * UTF-16 and their texts are kept as UTF-8, unescaped until they are drawn. A payload that does
 * not parse leaves the state as it was.
 */
#include "page/PanelPicture.h"

#include "kit/Utf.h"
#include "page/HtmlText.h"
#include "peers/PseudoLocale.h"
#include "peers/XmlReader.h"

namespace pellar::host {
namespace {

std::optional<XmlElement> parsed(const std::string &payload) { return XmlReader::parse(kit::toUtf16(payload)); }

std::string utf8(const std::u16string &text) { return kit::toUtf8(text); }

std::string textOf(const XmlElement &root, std::u16string_view name) { return utf8(root.textOf(name)); }

}  // namespace

// The first branch that fits takes the event, and an event that fits none changes nothing, so a
// whole trace can be passed in unfiltered.
void PanelPicture::see(const TraceEvent &event) {
    using Kind = TraceEvent::Kind;
    // The locale is used when drawing, not when storing, so a change also affects how texts
    // already held are marked.
    if (event.kind == Kind::setting && event.name == "locale") {
        locale = event.text;
    } else if (event.kind == Kind::inbound && event.name == "HandleMessageFromUI") {
        // The user acted in the panel: whatever was up over it has been answered.
        dialog.reset();
    } else if (event.kind == Kind::outbound && event.name == "LoadApplet") {
        loaded = true;
    } else if (event.kind == Kind::outbound && event.receiver == "Pellview_UI") {
        seeUi(event);
    } else if (event.kind == Kind::outbound && event.receiver == "HXContainer_BL") {
        seeContainer(event);
    }
}

void PanelPicture::seeUi(const TraceEvent &event) {
    // Only the visibility changes; the texts of the last INIT stay for the next drawing.
    if (event.name == "ShowPanel" || event.name == "HidePanel") {
        visible = event.name == "ShowPanel";
        return;
    }
    if (event.name != "INIT") {
        return;
    }
    auto data = parsed(event.payload);
    // Leaving before the first assignment keeps the previous INIT's texts and visibility.
    if (!data) {
        return;
    }
    initialized = true;
    // INIT decides the visibility afresh, whatever an earlier ShowPanel or HidePanel set.
    visible = textOf(*data, u"isPellviewEnabled") == "true";
    // Assigning the whole list drops the texts of an earlier INIT; the loc texts are then appended
    // behind the tab name.
    shown = {{"tab", textOf(*data, u"tabDisplayName")}};
    if (const XmlElement *strings = data->find(u"localizedStrings")) {
        for (const XmlElement *loc : strings->findAll(u"loc")) {
            const std::u16string *id = loc->attribute(u"id");
            shown.emplace_back(id == nullptr ? "(no id)" : utf8(*id), utf8(loc->text));
        }
    }
}

void PanelPicture::seeContainer(const TraceEvent &event) {
    if (event.name == "OpenIDVJumpURL") {
        if (auto jump = parsed(event.payload)) {
            opened = textOf(*jump, u"redirectURI");
        }
    } else if (event.name == "ShowProxyDialog") {
        // The request carries no texts ("<container/>"): the container draws its own.
        dialog = Dialog{"proxy",
                        "proxy credentials",
                        "(the request carries no texts)",
                        {},
                        "the container's own dialog, with its own texts and buttons"};
    } else if (event.name == "ShowAlert") {
        auto alert = parsed(event.payload);
        if (!alert) {
            return;
        }
        Dialog d{"alert", textOf(*alert, u"titleText"), textOf(*alert, u"alertText"), {}, {}};
        for (std::u16string_view button : {u"okText", u"cancelText"}) {
            std::string label = textOf(*alert, button);
            // A button without a label is left out, so an alert with okText alone gets one button.
            if (!label.empty()) {
                d.buttons.push_back(label);
            }
        }
        // For a modal alert without an onActionMessage the line ends in ", modal; a click sends
        // nothing".
        d.detail = textOf(*alert, u"visibilityState") + ", icon " + textOf(*alert, u"iconType") +
                   (textOf(*alert, u"isModal") == "true" ? ", modal" : "") + "; a click sends " +
                   (textOf(*alert, u"onActionMessage").empty() ? "nothing" : textOf(*alert, u"onActionMessage"));
        // One dialog is held at a time, so a new alert replaces whatever was up.
        dialog = d;
    }
}

// The first entry with the id wins, so a loc that is itself called "tab" cannot displace the tab
// name stored in front.
std::string PanelPicture::text(const std::string &id) const {
    for (const auto &[key, value] : shown) {
        if (key == id) {
            // Under the pseudo-locale a text that did not come through localization
            // reads as plain English: it is marked.
            const bool plain = locale == kit::toUtf8(PseudoLocale::name) && !value.empty() &&
                               !PseudoLocale::looksPseudo(kit::toUtf16(value));
            return "<span data-text=\"" + HtmlText::escape(id) + "\"" +
                   (plain ? R"( class="plain" title="not from the localization peer")" : "") + ">" +
                   HtmlText::escape(value) + "</span>";
        }
    }
    // An id that is not in the list shows as a marker, for example "(goString missing)", rather
    // than as a blank spot.
    return "<span data-text=\"" + HtmlText::escape(id) + R"(" class="plain" title="not in the INIT payload">()" +
           HtmlText::escape(id) + " missing)</span>";
}

std::string PanelPicture::dialogHtml() const {
    if (!dialog) {
        return {};
    }
    // The kind goes into the attribute unescaped, which requires it to stay one of the fixed words
    // seeContainer sets.
    std::string out = R"(<div class="dialog" data-dialog=")" + dialog->kind + R"("><div class="dialog-title">)" +
                      (dialog->kind == "alert" ? "Alert: " : "Dialog: ") +
                      HtmlText::escape(dialog->title.empty() ? "(no title)" : dialog->title) + "</div><div>" +
                      HtmlText::escape(dialog->text.empty() ? "(no text)" : dialog->text) +
                      "</div><div class=\"dialog-buttons\">";
    if (dialog->buttons.empty()) {
        out += "<span class=\"meta\">(no buttons)</span>";
    }
    for (const std::string &button : dialog->buttons) {
        out += " <span class=\"panel-button\">" + HtmlText::escape(button) + "</span>";
    }
    return out + "</div><div class=\"meta\">" + HtmlText::escape(dialog->detail) + "</div></div>";
}

std::string PanelPicture::body() const {
    // The texts are drawn only after an INIT; before one the list is empty and each of them would
    // come out as missing.
    if (!loaded) {
        return "<div class=\"panel-empty\">the UI applet is not loaded</div>";
    }
    if (!initialized) {
        return "<div class=\"panel-empty\">loaded; no INIT yet: nothing to draw</div>";
    }
    return R"(<div class="panel-body"><div class="panel-heading">)" + text("heading") + "</div><div>" +
           text("subHeading") + "</div><div class=\"meta\">" + text("additionalString") +
           R"(</div><div class="panel-search"><span class="panel-input">)" + text("searchString") +
           "</span><span class=\"panel-button\">" + text("goString") + "</span></div><div class=\"panel-link\">" +
           text("learnMore") + "</div></div>";
}

std::string PanelPicture::html() const {
    // This word is both the data-panel value and the label in the tab. ShowPanel without an INIT
    // still gives "hidden", because both flags are needed.
    const std::string state = !loaded ? "not loaded" : (initialized && visible ? "shown" : "hidden");
    std::string tab = initialized ? text("tab") : "Pellview_UI";
    std::string out =
        "<div class=\"panel-box\"><div class=\"panel-caption\">The host's picture of what the UI "
        "applet was told, not the UI applet's own rendering.</div><div class=\"panel" +
        std::string(state == "shown" ? "" : " hidden") + "\" data-panel=\"" + state + R"("><div class="panel-tab">)" +
        tab + "<span class=\"panel-state\">" + state + "</span></div>" + body() + dialogHtml() + "</div>";
    if (!opened.empty()) {
        out += R"(<div class="opened">last address asked to open: <span data-opened="">)" + HtmlText::escape(opened) +
               "</span></div>";
    }
    return out + "</div>";
}

}  // namespace pellar::host
