/*
 * Drives the panel's bring-up end to end: "Init" goes into the started applet, and the tests read
 * the messages and log lines it leaves in the fake host. start() launches the applet and clears
 * the records, so what is counted afterwards belongs to the bring-up. Answers the host is to give
 * are registered before that and stay in force when the records are cleared. The tests cover the
 * order of LoadApplet and INIT, the default and translated texts in INIT, a bad payload, a
 * repeated Init and a refusing host.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "RecordTexts.h"

namespace pellar::test {
namespace {

class PanelInitTest : public PanelTest {
protected:
    // An extension that knows these texts by full key.
    void extensionKnows(std::map<std::u16string, std::u16string> texts) {
        // The lambda takes its own copy of texts, because it runs later, while "Init" is handled,
        // when the parameter is gone. A request without a data element is looked up as the empty
        // key. An unknown key gets an empty localizedData, on which the panel keeps its default
        // text.
        host.respond(u"LocManager_CoreExt", u"LocalizeData", [texts](const SentMessage &request) {
            const auto found = texts.find(elementText(request.payload, u"data").value_or(u""));
            if (found == texts.end()) {
                return Answer::of(u"<localizedData/>");
            }
            std::u16string escaped = found->second;
            // The ampersand has to go first: "a<b && c" becomes "a<b &amp;&amp; c" and then
            // "a&lt;b &amp;&amp; c". In the other order the ampersand of "&lt;" would be escaped
            // again.
            replaceAll(escaped, u"&", u"&amp;");
            replaceAll(escaped, u"<", u"&lt;");
            return Answer::of(u"<localizedData><data>" + escaped + u"</data></localizedData>");
        });
    }

    static void replaceAll(std::u16string &text, const std::u16string &from, const std::u16string &to) {
        // The search resumes behind the inserted text. "&amp;" itself contains "&", so searching
        // again from the same place would never end. For the same reason from must not be empty,
        // as an empty text is found at any position.
        for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    }
};

TEST_F(PanelInitTest, LoadsTheUIAppletThenSendsItsInit) {
    start();
    EXPECT_EQ(process(u"Init", u"<init/>").text, u"Success");

    const std::vector<std::u16string> names = sentNames();
    // Requests for texts may lie between the two messages, so only the ends are fixed. The ASSERT
    // stops the test before front() and back() could touch an empty list.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names.front(), u"LoadApplet");
    EXPECT_EQ(names.back(), u"INIT");

    const SentMessage &load = host.sent().front();
    // The fixed sender, not the applet ID of the launch arguments.
    EXPECT_TRUE(hasTexts(load, {{"receiverKind", u"Core"},
                                {"receiverAppletID", u"Pellview_UI"},
                                {"receiverAppletVersion", u"1.0"},
                                {"receiverAppletInstanceID", u""},
                                {"senderAppletID", u"Pellview_BL"},
                                {"senderAppletVersion", u"1.0"},
                                {"senderAppletInstanceID", u"inst-1"},
                                {"payload", u"<applet appletID=\"Pellview_UI\" appletVersion=\"1.0\"></applet>"},
                                {"extensionText", u""}}));
    EXPECT_EQ(load.async, 0);

    const SentMessage &init = host.sent().back();
    EXPECT_TRUE(hasTexts(init, {{"receiverKind", u"Applet"},
                                {"receiverAppletID", u"Pellview_UI"},
                                {"receiverAppletVersion", u"1.0"},
                                {"senderAppletID", u"PellarAppBL"}}));
    EXPECT_EQ(init.async, 0);

    const std::vector<LogLine> lines = panelLines();
    // The loop below runs over lines but also indexes expected, which has four entries, so any
    // other count has to end the test here.
    ASSERT_EQ(lines.size(), 4u);
    const std::pair<int, std::u16string> expected[] = {{PELLARAPPBL_LOG_PROGRESS, u"Init message received for Panel"},
                                                       {PELLARAPPBL_LOG_PROGRESS, u"UI Applet loaded"},
                                                       {PELLARAPPBL_LOG_DETAILS, u"Inside initLocalization"},
                                                       {PELLARAPPBL_LOG_PROGRESS, u"Sending Init message to UI"}};
    for (std::size_t index = 0; index < lines.size(); ++index) {
        EXPECT_EQ(lines[index].level, expected[index].first);
        EXPECT_EQ(lines[index].text, expected[index].second);
    }
}

TEST_F(PanelInitTest, WithoutTranslationsTheUIGetsTheDefaultTextsInKeyOrder) {
    start();
    const std::u16string payload = bringUp();

    // The first "<" of the payload already belongs to data, so no declaration or other markup
    // comes before it.
    EXPECT_EQ(startTag(payload, u"data"), payload.find(u'<'));
    EXPECT_EQ(elementText(payload, u"tabDisplayName"), u"Pellar");
    EXPECT_EQ(elementText(payload, u"isPellviewEnabled"), u"false");
    EXPECT_LT(startTag(payload, u"tabDisplayName"), startTag(payload, u"isPellviewEnabled"));
    EXPECT_LT(startTag(payload, u"isPellviewEnabled"), startTag(payload, u"localizedStrings"));
    // locEntries() keeps document order, so this comparison also checks that the ids arrive
    // sorted. Without a translation, additionalString is sent as its full key, while the others
    // have a readable default.
    EXPECT_EQ(locEntries(payload),
              (LocEntries{{u"additionalString", u"$$$/ZHDC/Pellview/AdditionalString"},
                          {u"goString", u"Go"},
                          {u"heading", u"Introducing Zorvex Pellar"},
                          {u"learnMore", u"LEARN MORE"},
                          {u"searchString", u"Search"},
                          {u"subHeading",
                           u"Millions of high-quality, royalty-free photos and graphics to jump-start "
                           u"your creative projects."}}));
}

TEST_F(PanelInitTest, TranslatedTextsArriveEscapedAndReadBackUnchanged) {
    extensionKnows({{u"$$$/ZHDC/Pellview/TabName", u"Bilder & <Grafiken>"},
                    {u"$$$/ZHDC/Pellview/Heading", u"Neu: Zorvex Pellar"},
                    {u"$$$/ZHDC/Pellview/GoString", u"a<b && c"}});
    start();
    const std::u16string payload = bringUp();

    // elementText() decodes, so only this search in the raw payload proves the escaping. It stops
    // before the closing ">", which XML allows both escaped and plain.
    EXPECT_NE(payload.find(u"Bilder &amp; &lt;Grafiken"), std::u16string::npos);
    EXPECT_EQ(elementText(payload, u"tabDisplayName"), u"Bilder & <Grafiken>");
    const LocEntries entries = locEntries(payload);
    // The entries are picked by their place in key order: 1 is goString, 2 is heading and 3 is
    // learnMore, whose key the extension does not know and which therefore keeps its default.
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[1], (std::pair<std::u16string, std::u16string>{u"goString", u"a<b && c"}));
    EXPECT_EQ(entries[2], (std::pair<std::u16string, std::u16string>{u"heading", u"Neu: Zorvex Pellar"}));
    EXPECT_EQ(entries[3].second, u"LEARN MORE");
}

TEST_F(PanelInitTest, APayloadThatIsNotXmlLoadsTheUIButSendsNoInit) {
    start();
    for (const std::u16string payload : {u"", u"not xml"}) {
        // Clearing in each round keeps the counts to one Init. A bad payload holds back INIT but
        // not LoadApplet, and leaves three log lines instead of the four of a successful Init.
        host.clear();
        EXPECT_EQ(process(u"Init", payload).text, u"<error/>");
        EXPECT_EQ(host.sentNamed(u"LoadApplet").size(), 1u);
        EXPECT_TRUE(host.sentNamed(u"INIT").empty());
        EXPECT_EQ(panelLines().size(), 3u);
    }
    // The UI never came up, so a feature answer is only remembered.
    EXPECT_EQ(process(u"UserContextData", userContext(featureEntry(panelFeature, u"true"))).text, u"Success");
    // Nothing was cleared after the last round, so its LoadApplet is still recorded. The exact
    // list shows that the feature answer added no ShowPanel.
    EXPECT_EQ(sentNames(), (std::vector<std::u16string>{u"LoadApplet"}));
}

TEST_F(PanelInitTest, ASecondInitSendsOnlyTheTwoMessagesWithTheCurrentFlag) {
    start();
    bringUp();
    process(u"UserContextData", userContext(featureEntry(panelFeature, u"true")));
    // Drops the ShowPanel that the feature answer has just caused, as the UI was up.
    host.clear();

    EXPECT_EQ(process(u"Init", u"<init again=\"yes\"/>").text, u"Success");
    // The exact list leaves no room for the text requests that a first Init makes.
    EXPECT_EQ(sentNames(), (std::vector<std::u16string>{u"LoadApplet", u"INIT"}));
    EXPECT_EQ(elementText(initPayload(), u"isPellviewEnabled"), u"true");
}

TEST_F(PanelInitTest, ACoreThatRefusesTheUIAppletDoesNotStopTheInit) {
    // Both answers are errors, yet neither changes the course of the Init: INIT still goes out
    // once and the caller gets "Success".
    host.answer(u"Core", u"LoadApplet", Answer::of(u"<error/>"));
    host.answer(u"Pellview_UI", u"INIT", Answer::of(u"<error/>"));
    start();
    EXPECT_EQ(process(u"Init", u"<init/>").text, u"Success");
    EXPECT_EQ(host.sentNamed(u"INIT").size(), 1u);
}

}  // namespace
}  // namespace pellar::test
