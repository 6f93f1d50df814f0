/*
 * Plays the localization peer with made-up texts, lets the library start up and then looks at what
 * it told the UI applet to display. The peer's reply records each text it hands out in served, and
 * a displayed text missing from that set cannot have come from the peer. The answers have to be
 * registered before initialize and process, since the library asks for them during those calls.
 */
#include "validate/LocalizationChecks.h"

#include <set>
#include <string>

#include "kit/Utf.h"
#include "peers/PseudoLocale.h"
#include "peers/XmlReader.h"
#include "validate/AppletUnderTest.h"
#include "validate/Findings.h"

namespace pellar::validate {
namespace {

constexpr const char16_t *localization = u"LocManager_CoreExt";

// The peer's text for a key: the key's last part in the pseudo-locale's form, so that
// each key has its own text and none reads like a library's English.
std::u16string servedFor(const std::u16string &key) {
    // For ui/tabs/Name the last slash is at 7 and the text is made from Name. A key without a
    // slash is used whole, as npos + 1 wraps to 0.
    return host::PseudoLocale::of(std::u16string_view(key).substr(key.rfind(u'/') + 1));
}

}  // namespace

CheckResult LocalizationChecks::displayTexts(const CheckContext &context) {
    AppletUnderTest applet(context.library);
    if (!applet.loaded()) {
        return CheckResult::fail(applet.error());
    }
    const document::Exchange setup = context.document.setup();
    for (const document::GivenAnswer &given : setup.given) {
        applet.host.answer(given.receiver, given.messageName, given.text);
    }
    applet.host.answer(localization, u"GetLocaleForApplet", kit::Answer::of(host::PseudoLocale::name));
    std::set<std::u16string> served;
    // Replies with one data element for each one requested, in the same order. A request that does
    // not parse gets an empty list and adds nothing to served.
    applet.host.respond(localization, u"LocalizeData", [&served](const kit::SentMessage &m) {
        std::u16string out = u"<localizedData>";
        if (auto request = host::XmlReader::parse(m.payload)) {
            for (const host::XmlElement *key : request->findAll(u"data")) {
                served.insert(servedFor(key->text));
                out += u"<data>" + servedFor(key->text) + u"</data>";
            }
        }
        return kit::Answer::of(out + u"</localizedData>");
    });
    applet.initialize(setup.launch.value_or(u""));
    applet.process(u"Init", u"<data/>");

    Findings findings;
    // Takes the default kind, the problems with the library's answers, along with its warnings.
    findings.take(applet);
    int texts = 0;
    bool init = false;
    for (const kit::SentMessage &m : applet.host.sent()) {
        if (m.receiverAppletID != u"Pellview_UI" || m.messageName != u"INIT") {
            continue;
        }
        init = true;
        auto data = host::XmlReader::parse(m.payload);
        if (!data) {
            // This message is given up, but a later INIT is still looked at.
            findings.fail("the INIT payload is not XML: " + kit::toUtf8(m.payload));
            continue;
        }
        // The tab's name has an element of its own, so it is put in front of the loc texts and
        // checked with them.
        std::vector<std::pair<std::u16string, std::u16string>> shown{
            {u"tabDisplayName", data->textOf(u"tabDisplayName")}};
        for (const host::XmlElement *loc : data->findAll(u"loc")) {
            const std::u16string *id = loc->attribute(u"id");
            shown.emplace_back(id == nullptr ? u"(a loc without id)" : *id, loc->text);
        }
        for (const auto &[id, text] : shown) {
            ++texts;
            // Membership is all that is tested: a text served for another key passes here, while
            // one built into the library does not.
            if (!served.contains(text)) {
                findings.fail("the UI applet is told " + kit::toUtf8(id) + " \"" + kit::toUtf8(text) +
                              "\", which the localization peer never served");
            }
        }
    }
    // Without this failure, a missing INIT would leave texts at 0 and the check would end as a
    // skip.
    if (!init) {
        findings.fail("Init sent no INIT to Pellview_UI, so no display text could be checked");
    }
    // Counts texts and not messages, so an INIT sent twice counts its texts twice.
    findings.tried(texts);
    return findings.result("under " + kit::toUtf8(host::PseudoLocale::name) + ", all " + std::to_string(texts) +
                           " display texts of INIT came from the localization peer (" + std::to_string(served.size()) +
                           " served)");
}

}  // namespace pellar::validate
