#pragma once

// Shared set-up of the end-to-end tests of the panel's search and learn-more actions:
// a started applet whose peers answer as a working container would, and a few readers
// for the payloads it sends (the end-to-end programs have no XML layer of their own).

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "LibraryTest.h"
#include "kit/TemporaryFolder.h"
#include "kit/Utf.h"

namespace pellar::test {

// The scheme and host of the built-in addresses, as the build configured them.
inline const std::u16string webOrigin = PELLAR_WEB_ORIGIN;
inline const std::u16string defaultSearchUrl = webOrigin + u"/go/search_pellar_panel";
inline const std::u16string defaultLearnMoreUrl = webOrigin + u"/go/pellar_learn";

// Replaces the five predefined entity references and character references.
inline std::u16string decodeMarkup(const std::u16string &text) {
    static const std::pair<const char16_t *, char16_t> named[] = {
        {u"amp", u'&'}, {u"lt", u'<'}, {u"gt", u'>'}, {u"quot", u'"'}, {u"apos", u'\''}};
    std::u16string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t end = text[i] == u'&' ? text.find(u';', i) : std::u16string::npos;
        if (end == std::u16string::npos) {
            out += text[i];
            continue;
        }
        const std::u16string ref = text.substr(i + 1, end - i - 1);
        std::u16string decoded = u"&" + ref + u";";
        for (const auto &[name, character] : named) {
            if (ref == name) {
                decoded = std::u16string(1, character);
            }
        }
        if (ref.size() > 1 && ref[0] == u'#') {
            const bool hex = ref[1] == u'x';
            const std::string digits(ref.begin() + (hex ? 2 : 1), ref.end());
            decoded = std::u16string(1, static_cast<char16_t>(std::stoul(digits, nullptr, hex ? 16 : 10)));
        }
        out += decoded;
        i = end;
    }
    return out;
}

// Where the start tag of the first element of that name begins, or npos.
inline std::size_t startTag(const std::u16string &xml, const std::u16string &name, std::size_t from = 0) {
    for (std::size_t at = xml.find(u"<" + name, from); at != std::u16string::npos; at = xml.find(u"<" + name, at + 1)) {
        const char16_t next = at + 1 + name.size() < xml.size() ? xml[at + 1 + name.size()] : u'\0';
        if (next == u'>' || next == u'/' || next == u' ' || next == u'\t' || next == u'\n') {
            return at;
        }
    }
    return std::u16string::npos;
}

// The decoded text of the first element of that name (plain text content only);
// nullopt when the payload has no such element.
inline std::optional<std::u16string> elementText(const std::u16string &xml, const std::u16string &name) {
    const std::size_t at = startTag(xml, name);
    if (at == std::u16string::npos) {
        return std::nullopt;
    }
    const std::size_t close = xml.find(u'>', at);
    if (xml[close - 1] == u'/') {
        return std::u16string();
    }
    const std::size_t end = xml.find(u"</" + name + u">", close);
    return decodeMarkup(xml.substr(close + 1, end - close - 1));
}

inline std::size_t elementCount(const std::u16string &xml, const std::u16string &name) {
    std::size_t count = 0;
    for (std::size_t at = startTag(xml, name); at != std::u16string::npos; at = startTag(xml, name, at + 1)) {
        ++count;
    }
    return count;
}

// The decoded value of an attribute of the first element of that name.
inline std::optional<std::u16string> attributeOf(const std::u16string &xml, const std::u16string &element,
                                                 const std::u16string &attribute) {
    const std::size_t at = startTag(xml, element);
    if (at == std::u16string::npos) {
        return std::nullopt;
    }
    const std::u16string tag = xml.substr(at, xml.find(u'>', at) - at);
    for (const char16_t quote : {u'"', u'\''}) {
        const std::size_t value = tag.find(u" " + attribute + u"=" + quote);
        if (value != std::u16string::npos) {
            const std::size_t begin = value + attribute.size() + 3;
            return decodeMarkup(tag.substr(begin, tag.find(quote, begin) - begin));
        }
    }
    return std::nullopt;
}

class UiActionTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        host.answer(u"HXContainer_BL", u"getIDVClientID", Answer::of(u"X1"));
        host.answer(u"LocManager_CoreExt", u"GetLocaleForApplet", Answer::of(u"en_US"));
        host.answer(u"HXContainer_BL", u"OpenIDVJumpURL", Answer::of(u"0"));
        host.answer(u"Analytics_CoreExt", u"zhdc.analytics.ets.sendEvent", Answer::of(u"ok"));
        host.answer(u"HXContainer_BL", u"ShowAlert", Answer::of(u"true"));
        host.answer(u"HXContainer_BL", u"ShowProxyDialog", Answer::of(u"true"));
        // No dictionary text and no local configuration unless a test supplies them.
    }

    // Writes a local configuration whose panel namespace holds the given entries (UTF-8
    // markup) and has the preferences extension name it.
    void configureLocal(const std::string &entries) {
        configFile = temporary.file("config-" + std::to_string(++configured) + ".xml");
        std::ofstream(configFile, std::ios::binary) << "<HXConfig><config><namespace name=\"com.zorvex.zhdc.pellar\">"
                                                    << entries << "</namespace></config></HXConfig>";
        host.answer(u"HXPrefs_CoreExt", u"GetLocalConfigXmlPath",
                    Answer::of(u"<prefs><output>" + kit::toUtf16(configFile.string()) + u"</output></prefs>"));
    }

    // Starts the applet and forgets what the start-up sent and logged.
    void start() {
        ASSERT_EQ(initialize(launchArguments(u"Pellview_BL", u"1.0", u"inst-1", u"C:\\Zorvex\\Pellview")), 0);
        host.clear();
    }

    const kit::TemporaryFolder temporary{"ui-config"};
    int configured = 0;
    std::filesystem::path configFile;

    Reply fromUI(const std::u16string &payload) { return process(u"HandleMessageFromUI", payload); }

    static std::u16string search(const std::u16string &queryData, const std::u16string &more = u"") {
        return u"<data><message>openSearchURL</message><queryData>" + queryData + u"</queryData>" + more + u"</data>";
    }
    static std::u16string learnMore(const std::u16string &more = u"") {
        return u"<data><message>openLearnMoreURL</message>" + more + u"</data>";
    }

    std::vector<std::u16string> sentNames() const {
        std::vector<std::u16string> names;
        for (const auto &message : host.sent()) {
            names.push_back(message.messageName);
        }
        return names;
    }

    // The address the only jump of the run asked for.
    std::u16string jumpAddress() const {
        const auto jumps = host.sentNamed(u"OpenIDVJumpURL");
        EXPECT_EQ(jumps.size(), 1u);
        return jumps.empty() ? std::u16string() : elementText(jumps.back().payload, u"redirectURI").value_or(u"");
    }

    // The panel's log lines, level and rendered text, in order.
    std::vector<std::pair<int, std::u16string>> panelLines() const {
        std::vector<std::pair<int, std::u16string>> lines;
        for (const auto &line : host.logs()) {
            if (line.module == u"PellarAppBL" && line.component == u"PELLAR_PANEL") {
                lines.emplace_back(line.level, line.text);
            }
        }
        return lines;
    }
};

}  // namespace pellar::test
