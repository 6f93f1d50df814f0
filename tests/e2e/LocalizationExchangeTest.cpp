/*
 * Checks how the applet fetches its display texts from the localization extension and what it
 * keeps of them. The launch directory given at set-up decides both the dictionary path and the key
 * prefix; Init then sends one LocalizeData request per key and puts the resulting texts into the
 * INIT payload for the UI. Results, defaults included, last for the run, so the order of
 * host.answer and the first Init matters. Tests clear the host between set-up and Init where they
 * want only the requests of Init.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PanelTestSupport.h"

namespace pellar::test {
namespace {

using LocalizationExchangeTest = PanelTest;

TEST_F(LocalizationExchangeTest, EachDistinctKeyCostsOneExchangePerRun) {
    start();
    bringUp();
    bringUp();
    EXPECT_EQ(process(u"Init", u"<init/>").text, u"Success");
    // The exact list is the proof: by the third Init no LocalizeData goes out, since the first one
    // already settled each key.
    EXPECT_EQ(sentNames(), (std::vector<std::u16string>{u"LoadApplet", u"INIT"}));
}

TEST_F(LocalizationExchangeTest, AskedKeysCarryThePrefixOfTheAppletFolder) {
    start();
    host.clear();
    process(u"Init", u"<init/>");

    std::set<std::u16string> keys;
    for (const SentMessage &request : host.sentNamed(u"LocalizeData")) {
        EXPECT_EQ(request.receiverAppletID, u"LocManager_CoreExt");
        EXPECT_EQ(request.senderAppletID, u"PellarAppBL");
        // A request without a data element adds an empty string, which makes the set comparison
        // below fail.
        keys.insert(elementText(request.payload, u"data").value_or(u""));
    }
    EXPECT_EQ(keys, (std::set<std::u16string>{u"$$$/ZHDC/Pellview/TabName", u"$$$/ZHDC/Pellview/Heading",
                                              u"$$$/ZHDC/Pellview/SubHeading", u"$$$/ZHDC/Pellview/AdditionalString",
                                              u"$$$/ZHDC/Pellview/SearchString", u"$$$/ZHDC/Pellview/LearnMore",
                                              u"$$$/ZHDC/Pellview/GoString"}));
    // The set drops duplicates, so equal sizes mean that no key was asked for twice.
    EXPECT_EQ(host.sentNamed(u"LocalizeData").size(), keys.size());
}

TEST_F(LocalizationExchangeTest, DirectoryEndingInABackslash) {
    ASSERT_EQ(initialize(launchArguments(u"PellarAppBL", u"2.0", u"inst-1", u"C:\\Apps\\Pellview\\")), 0);
    const std::vector<SentMessage> localeQueries = host.sentNamed(u"GetLocaleForApplet");
    ASSERT_EQ(localeQueries.size(), 1u);
    // The locale query names the folder by plain concatenation, the text requests by
    // the path rule.
    EXPECT_EQ(elementText(localeQueries[0].payload, u"path"), u"C:\\Apps\\Pellview\\\\resource\\Dictionary");
    // The applet was launched as PellarAppBL, so the ID inside this payload does not follow the
    // launch arguments.
    EXPECT_EQ(elementText(localeQueries[0].payload, u"appletID"), u"Pellview_BL");

    host.clear();
    process(u"Init", u"<init/>");
    const std::vector<SentMessage> lookups = host.sentNamed(u"LocalizeData");
    ASSERT_EQ(lookups.size(), 7u);
    for (const SentMessage &request : lookups) {
        EXPECT_EQ(elementText(request.payload, u"path"), u"C:\\Apps\\Pellview\\resource\\Dictionary");
        // rfind with position 0 is a starts-with test. The trailing backslash must not yield an
        // empty folder name, which would turn the prefix into "$$$/ZHDC//".
        EXPECT_EQ(elementText(request.payload, u"data").value_or(u"").rfind(u"$$$/ZHDC/Pellview/", 0), 0u);
    }
}

TEST_F(LocalizationExchangeTest, AnAppletIDWithMarkupCharactersIsSentEscaped) {
    // The ID is passed already escaped because it goes into the launch XML as it is; the applet
    // reads it as Pell&ar<BL and has to escape it again when it builds a payload. The raw search
    // below checks the escaping, elementText the decoded value.
    start(panelDirectory, u"Pell&amp;ar&lt;BL");
    process(u"Init", u"<init/>");
    const std::vector<SentMessage> lookups = host.sentNamed(u"LocalizeData");
    ASSERT_FALSE(lookups.empty());
    const std::u16string &payload = lookups[0].payload;
    EXPECT_NE(payload.find(u"Pell&amp;ar&lt;BL"), std::u16string::npos) << kit::toUtf8(payload);
    EXPECT_EQ(elementText(payload, u"appletID"), u"Pell&ar<BL");
    EXPECT_EQ(elementText(payload, u"appletVersion"), u"2.0");
    EXPECT_EQ(elementText(payload, u"data"), u"$$$/ZHDC/Pellview/TabName");
    EXPECT_LT(startTag(payload, u"appletVersion"), startTag(payload, u"path"));
    EXPECT_LT(startTag(payload, u"path"), startTag(payload, u"localizeData"));
}

TEST_F(LocalizationExchangeTest, DefaultsFromAMissingExtensionStayForTheRun) {
    start();
    EXPECT_EQ(elementText(bringUp(), u"tabDisplayName"), u"Pellar");

    // The answer arrives too late: the first bringUp got none, and the default it fell back on is
    // kept just like a real answer, so "Bildarchiv" never shows.
    host.answer(u"LocManager_CoreExt", u"LocalizeData",
                Answer::of(u"<localizedData><data>Bildarchiv</data></localizedData>"));
    const std::u16string payload = bringUp();
    EXPECT_EQ(elementText(payload, u"tabDisplayName"), u"Pellar");
    // For this key the fallback is the key itself rather than a readable text.
    EXPECT_EQ(elementText(payload, u"loc"), u"$$$/ZHDC/Pellview/AdditionalString");
}

TEST_F(LocalizationExchangeTest, AnEmptyDirectoryLeavesTheDictionaryPathEmpty) {
    ASSERT_EQ(initialize(launchArguments(u"PellarAppBL", u"2.0", u"inst-1", u"")), 0);
    // Plain concatenation again: an empty directory leaves just the fixed tail, whereas the text
    // requests below carry no path at all.
    EXPECT_EQ(elementText(host.sentNamed(u"GetLocaleForApplet").at(0).payload, u"path"), u"\\resource\\Dictionary");
    host.clear();
    process(u"Init", u"<init/>");
    const std::vector<SentMessage> lookups = host.sentNamed(u"LocalizeData");
    ASSERT_FALSE(lookups.empty());
    EXPECT_EQ(elementText(lookups[0].payload, u"path"), u"");
    // No folder name: the prefix is "$$$/ZHDC//", which the panel's keys do not carry.
    EXPECT_EQ(elementText(lookups[0].payload, u"data"), u"$$$/ZHDC//$$$/ZHDC/Pellview/TabName");
}

}  // namespace
}  // namespace pellar::test
