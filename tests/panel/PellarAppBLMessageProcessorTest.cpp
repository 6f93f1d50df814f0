/*
 * Runs a panel message processor against a fake host and checks what it stores, asks for and
 * sends. Answers are registered on the host first, then a launch makes the processor ask for them
 * and keep the results in its own fields. The localization test counts the requests that reached
 * the host, to tell a cached text from one asked for again. The payload tests skip the launch:
 * they set the processor's fields directly, build the INIT text and parse it back, so that
 * escaping is judged by what a reader gets.
 */
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "LaunchArguments.h"
#include "panel/PellarAppBLMessageProcessor.h"
#include "xml/XMLParser.h"

namespace pellar {
namespace {

using test::Answer;

class PanelProcessorTest : public ::testing::Test {
protected:
    int launch() {
        return panel.launch(test::launchArguments(u"Pellview_BL", u"1.0", u"inst-1", u"C:\\Apps\\Pellview"),
                            &host.callbacks());
    }

    // Declared before the panel so that it is destroyed after it: launch hands the panel a pointer
    // to this host's callbacks.
    test::FakeHost host;
    PellarAppBLMessageProcessor panel;
};

TEST_F(PanelProcessorTest, LaunchKeepsTheClientIDAndLocaleExactlyAsAnswered) {
    host.answer(u"HXContainer_BL", u"getIDVClientID", Answer::of(u"  client-7 "));
    host.answer(u"LocManager_CoreExt", u"GetLocaleForApplet", Answer::of(u"de_DE"));
    EXPECT_EQ(launch(), 0);
    EXPECT_EQ(panel.idvClientID, u"  client-7 ");
    EXPECT_EQ(panel.locale, u"de_DE");
    // ASSERT rather than EXPECT, because the next line dereferences the pointer and must not run
    // when it is null.
    ASSERT_NE(panel.commandCenterClient, nullptr);
    EXPECT_EQ(panel.commandCenterClient->identity.appletInstanceID, u"inst-1");

    // A later launch asks again and replaces both.
    host.answer(u"HXContainer_BL", u"getIDVClientID", Answer::none());
    // With no answer the two values differ: the client ID becomes empty, while the locale falls
    // back to en_US instead of keeping de_DE.
    host.answer(u"LocManager_CoreExt", u"GetLocaleForApplet", Answer::none());
    EXPECT_EQ(launch(), 0);
    EXPECT_TRUE(panel.idvClientID.empty());
    EXPECT_EQ(panel.locale, u"en_US");
}

TEST_F(PanelProcessorTest, GetLocalizedStringUsesTheProcessorsCache) {
    launch();
    // The launch may send requests of this name itself, so the test compares against this count
    // rather than against zero.
    const std::size_t askedAtLaunch = host.sentNamed(u"LocalizeData").size();

    EXPECT_EQ(panel.getLocalizedString(u"$$$/ZHDC/Pellview/TabName=Pellar"), u"Pellar");
    EXPECT_EQ(panel.getLocalizedString(u"$$$/ZHDC/Pellview/TabName=Pellar"), u"Pellar");

    // Two lookups may add one request only; the second has to come from the cache, whose key is
    // the part before the equals sign, without the default text.
    EXPECT_EQ(host.sentNamed(u"LocalizeData").size(), askedAtLaunch + 1);
    EXPECT_EQ(panel.localizationClient.cache.count(u"$$$/ZHDC/Pellview/TabName"), 1u);
}

struct LocEntry {
    std::u16string id;
    std::u16string text;
};

// The INIT payload read back through the XML layer, as the UI applet reads it.
struct InitPayload {
    std::u16string tabDisplayName;
    std::u16string enabled;
    std::vector<LocEntry> entries;
};

InitPayload readInitPayload(const std::u16string &payload) {
    XMLParser parser;
    EXPECT_TRUE(parser.initWithXMLString(payload)) << "not XML";
    InitPayload read;
    parser.stringValueForXQuery(u"/data/tabDisplayName", read.tabDisplayName);
    parser.stringValueForXQuery(u"/data/isPellviewEnabled", read.enabled);
    std::int32_t count = 0;
    const XmlNodeList locs = parser.getNodeListForXQuery(u"/data/localizedStrings/loc", &count);
    for (std::int32_t index = 0; index < count; ++index) {
        const XmlElement loc = parser.getNodeAtIndexFromNodeList(locs, index);
        StringMap attributes = parser.getAttrsMapOfNode(loc);
        std::u16string text;
        XMLParser single;
        std::u16string markup;
        parser.getNodeXMLString(loc, markup);  // the loc's only child: its text, escaped
        // The markup is a bare escaped fragment such as "a &lt; b", which is no document by
        // itself. Wrapping it in an element lets a second parser undo the escaping.
        single.initWithXMLString(u"<t>" + markup + u"</t>");
        single.stringValueForXQuery(u"/t", text);
        read.entries.push_back({attributes[u"id"], text});
    }
    return read;
}

TEST_F(PanelProcessorTest, InitPayloadListsTextsByNameAndEscapesMarkup) {
    panel.tabDisplayName = u"Fish & Chips <Tab>";
    panel.panelEnabled = true;
    // Given out of order on purpose: the payload has to list additionalString, goString,
    // subHeading.
    panel.localizedStrings = {{u"subHeading", u"a < b && c"}, {u"additionalString", u"plain"}, {u"goString", u"Go"}};

    const std::u16string payload = panel.buildInitPayload();

    // The searched text stops before the closing bracket, so the check holds whether or not that
    // character is escaped.
    EXPECT_NE(payload.find(u"Fish &amp; Chips &lt;Tab"), std::u16string::npos);
    const InitPayload read = readInitPayload(payload);
    EXPECT_EQ(read.tabDisplayName, u"Fish & Chips <Tab>");
    EXPECT_EQ(read.enabled, u"true");
    ASSERT_EQ(read.entries.size(), 3u);
    EXPECT_EQ(read.entries[0].id, u"additionalString");
    EXPECT_EQ(read.entries[0].text, u"plain");
    EXPECT_EQ(read.entries[1].id, u"goString");
    EXPECT_EQ(read.entries[2].id, u"subHeading");
    EXPECT_EQ(read.entries[2].text, u"a < b && c");
}

TEST_F(PanelProcessorTest, InitPayloadWithoutTextsStillCarriesTheFlag) {
    const std::u16string payload = panel.buildInitPayload();
    const InitPayload read = readInitPayload(payload);
    EXPECT_EQ(read.tabDisplayName, u"");
    EXPECT_EQ(read.enabled, u"false");
    EXPECT_TRUE(read.entries.empty());
}

}  // namespace
}  // namespace pellar
