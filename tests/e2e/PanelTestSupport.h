#pragma once

// Shared set-up of the end-to-end tests of the panel's start-up, bring-up, visibility
// and log forwarding: a started applet, readers of the UI's INIT payload and builders
// of user-context payloads.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "LibraryTest.h"
#include "UiActionTestSupport.h"  // the markup readers (startTag, elementText, attributeOf)

namespace pellar::test {

inline const std::u16string panelDirectory = u"C:\\Apps\\Pellview";
inline const std::u16string panelFeature = u"com.zorvex.oobe.zhd.v1.pellarPanelVisible";

using LocEntries = std::vector<std::pair<std::u16string, std::u16string>>;

// The loc elements of an INIT payload, id and decoded text, in document order.
inline LocEntries locEntries(const std::u16string &xml) {
    LocEntries entries;
    for (std::size_t at = startTag(xml, u"loc"); at != std::u16string::npos; at = startTag(xml, u"loc", at + 1)) {
        const std::u16string rest = xml.substr(at);
        entries.emplace_back(attributeOf(rest, u"loc", u"id").value_or(u"?"), elementText(rest, u"loc").value_or(u"?"));
    }
    return entries;
}

// One feature entry; a null state leaves the attribute out.
inline std::u16string featureEntry(const std::u16string &id, const char16_t *state) {
    std::u16string entry = u"<feature-entry id=\"" + id + u"\"";
    if (state != nullptr) {
        entry += u" state=\"" + std::u16string(state) + u"\"";
    }
    return entry + u"/>";
}

inline std::u16string userContext(const std::u16string &entries) {
    return u"<user-context><feature-response>" + entries + u"</feature-response></user-context>";
}

class PanelTest : public LibraryTest {
protected:
    // Starts the applet and forgets what the start-up sent and logged.
    void start(const std::u16string &appletDIR = panelDirectory, const std::u16string &appletID = u"PellarAppBL") {
        ASSERT_EQ(initialize(launchArguments(appletID, u"2.0", u"inst-1", appletDIR)), 0);
        host.clear();
    }

    std::vector<std::u16string> sentNames() const {
        std::vector<std::u16string> names;
        for (const SentMessage &message : host.sent()) {
            names.push_back(message.messageName);
        }
        return names;
    }

    std::vector<LogLine> panelLines() const {
        std::vector<LogLine> lines;
        for (const LogLine &line : host.logs()) {
            if (line.module == u"PellarAppBL" && line.component == u"PELLAR_PANEL") {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // The payload of the only INIT of the exchanges recorded since the last clear.
    std::u16string initPayload() const {
        const std::vector<SentMessage> inits = host.sentNamed(u"INIT");
        EXPECT_EQ(inits.size(), 1u);
        return inits.empty() ? std::u16string() : inits.back().payload;
    }

    // "Init" with a well-formed payload; the payload of the INIT it sent.
    std::u16string bringUp() {
        host.clear();
        EXPECT_EQ(process(u"Init", u"<init/>").text, u"Success");
        std::u16string payload = initPayload();
        host.clear();
        return payload;
    }
};

}  // namespace pellar::test
