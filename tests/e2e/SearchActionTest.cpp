// A search in the panel, through the applet's exported functions: the address it opens
// behind the sign-on jump, the analytics event, and what the container's code calls for.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "RecordTexts.h"
#include "UiActionTestSupport.h"

namespace pellar::test {
namespace {

using Lines = std::vector<std::pair<int, std::u16string>>;
using Names = std::vector<std::u16string>;

// Adds nothing to the fixture but a suite name of its own. The answers set there hold for each
// test until it replaces them: client ID X1, locale en_US and code 0 for the jump.
class SearchActionTest : public UiActionTest {};

// Neither a configuration nor a dictionary text is supplied here, so the first search of the run
// asks for both, in that order, before it falls back to the built-in page. The locale answered as
// en_US appears in the address as en-US.
TEST_F(SearchActionTest, SearchOpensTheDefaultPageThenReportsTheSearch) {
    start();
    const Reply reply = fromUI(search(u"cats"));
    EXPECT_EQ(reply.text, u"Success");
    EXPECT_EQ(sentNames(),
              (Names{u"GetLocalConfigXmlPath", u"LocalizeData", u"OpenIDVJumpURL", u"zhdc.analytics.ets.sendEvent"}));
    EXPECT_EQ(jumpAddress(), defaultSearchUrl + u"?k=cats&sso_inbound=1&locale=en-US&x-product=X1");

    const SentMessage jump = host.sentNamed(u"OpenIDVJumpURL").at(0);
    EXPECT_TRUE(hasTexts(jump, {{"receiverKind", u"Applet"},
                                {"receiverAppletID", u"HXContainer_BL"},
                                {"receiverAppletVersion", u"1.0"},
                                {"receiverAppletInstanceID", u""},
                                {"senderAppletID", u"Pellview_BL"},
                                {"senderAppletVersion", u"1.0"},
                                {"senderAppletInstanceID", u"inst-1"}}));
    // The reply to the UI depends on the code the jump answers with, so the request goes out with
    // async 0, unlike the one for the proxy dialog.
    EXPECT_EQ(jump.async, 0);
    EXPECT_EQ(jump.hostFlag2, 0);
    EXPECT_EQ(elementText(jump.payload, u"clientId"), u"ZorvexPellarClient1");
    EXPECT_EQ(elementText(jump.payload, u"scope"),
              u"ZorvexID,openid,halvion,read_organizations,gnav,additional_info.address.mail_to,sao.pellar");
    EXPECT_EQ(elementText(jump.payload, u"responseType"), u"token");
    // These elements must be present and empty. A missing one would give nullopt, which does not
    // equal an empty text.
    for (const char16_t *empty : {u"proxyUserName", u"proxyPassword", u"errorHandlingEnabled"}) {
        EXPECT_EQ(elementText(jump.payload, empty), u"") << kit::toUtf8(empty);
    }

    const SentMessage event = host.sentNamed(u"zhdc.analytics.ets.sendEvent").at(0);
    EXPECT_TRUE(hasTexts(event, {{"receiverAppletID", u"Analytics_CoreExt"},
                                 {"receiverAppletVersion", u"1.0"},
                                 {"senderAppletID", u"Pellview_BL"}}));
    EXPECT_EQ(event.async, 0);
    EXPECT_EQ(elementText(event.payload, u"eventCode"), u"ZHDC_PELLAR_SEARCH");
    EXPECT_EQ(elementCount(event.payload, u"eventParam"), 1u);
    EXPECT_EQ(attributeOf(event.payload, u"eventParam", u"name"), u"ZHDC_PELLAR_SEARCH_PVALUE");
    EXPECT_EQ(elementText(event.payload, u"eventParam"), u"cats");
    // Here the elements must be missing altogether: an empty one would give an empty text, which
    // counts as a value, and fail the check.
    for (const char16_t *absent : {u"eventSubCode", u"userGuid", u"eventReqActionCode", u"userTID", u"blob"}) {
        EXPECT_FALSE(elementText(event.payload, absent).has_value()) << kit::toUtf8(absent);
    }

    EXPECT_EQ(panelLines(), (Lines{{PELLARAPPBL_LOG_PROGRESS, u"Inside HandleMessagesFromUI"},
                                   {PELLARAPPBL_LOG_DETAILS, u"URL Opened successfully"}}));
    // Checked last, when the lookups, the jump and the event have all been answered, so the counts
    // cover each kind of answer used above.
    EXPECT_EQ(host.unfreedAnswers(), 0u);
    EXPECT_EQ(host.unknownFrees(), 0);
}

// The payload is decoded before the address is built: a&amp;b c?d=e becomes a&b c?d=e, then the
// ampersand turns into %26 and the blank into %20, while ? and = stay as they are. An empty search
// text drops the k parameter, so the query begins with sso_inbound.
TEST_F(SearchActionTest, AddressesFollowTheSearchTextAndTheTarget) {
    const struct {
        const char *why;
        std::u16string payload;
        std::u16string address;
    } cases[] = {
        {"empty search text", search(u""), defaultSearchUrl + u"?sso_inbound=1&locale=en-US&x-product=X1"},
        {"empty search element", u"<d><message>openSearchURL</message><queryData/></d>",
         defaultSearchUrl + u"?sso_inbound=1&locale=en-US&x-product=X1"},
        {"search text as one value", search(u"a&amp;b c?d=e"),
         defaultSearchUrl + u"?k=a%26b%20c?d=e&sso_inbound=1&locale=en-US&x-product=X1"},
        {"target wins", search(u"cats", u"<targetURL>https://t.test/find?x=1</targetURL>"),
         u"https://t.test/find?x=1?k=cats&sso_inbound=1&locale=en-US&x-product=X1"},
        {"empty target ignored", search(u"cats", u"<targetURL></targetURL>"),
         defaultSearchUrl + u"?k=cats&sso_inbound=1&locale=en-US&x-product=X1"},
        {"elements at any depth",
         u"<a><b><message>openSearchURL</message></b><c><d><queryData>q</queryData>"
         u"</d><targetURL>https://t.test/</targetURL></c></a>",
         u"https://t.test/?k=q&sso_inbound=1&locale=en-US&x-product=X1"},
    };
    start();
    for (const auto &c : cases) {
        // Forgets the messages recorded so far but keeps the answers set. Without it jumpAddress,
        // which expects exactly one jump, would fail from the second case on.
        host.clear();
        EXPECT_EQ(fromUI(c.payload).text, u"Success") << c.why;
        EXPECT_EQ(jumpAddress(), c.address) << c.why;
    }
}

// With no configured address the dictionary is asked next, and its text replaces only the base;
// the query is appended just as for the built-in page.
TEST_F(SearchActionTest, DictionaryTextStandsInForTheDefaultPage) {
    host.answer(u"LocManager_CoreExt", u"LocalizeData",
                Answer::of(u"<localizedData><data>https://loc.test/suche</data></localizedData>"));
    start();
    fromUI(search(u"cats"));
    EXPECT_EQ(jumpAddress(), u"https://loc.test/suche?k=cats&sso_inbound=1&locale=en-US&x-product=X1");
    const SentMessage lookup = host.sentNamed(u"LocalizeData").at(0);
    EXPECT_EQ(elementText(lookup.payload, u"data"), u"$$$/ZHDC/Pellview/SearchUrl");
}

// Both answers are set before start() because the applet asks for them while starting. Every
// underscore of the locale becomes a hyphen, so de_DE_x gives de-DE-x. A client ID that never came
// leaves x-product with an empty value instead of dropping the parameter.
TEST_F(SearchActionTest, LocaleAndClientIDGoInAsTheStartUpGotThem) {
    host.answer(u"LocManager_CoreExt", u"GetLocaleForApplet", Answer::of(u"de_DE_x"));
    host.answer(u"HXContainer_BL", u"getIDVClientID", Answer::none());
    start();
    fromUI(search(u"k", u"<targetURL>https://t.test/</targetURL>"));
    EXPECT_EQ(jumpAddress(), u"https://t.test/?k=k&sso_inbound=1&locale=de-DE-x&x-product=");
    host.clear();
    // The second search must build the same address, so the values from the start-up are still in
    // use after the first one.
    fromUI(search(u"k", u"<targetURL>https://t.test/</targetURL>"));
    EXPECT_EQ(jumpAddress(), u"https://t.test/?k=k&sso_inbound=1&locale=de-DE-x&x-product=");
}

// The comparison is case-sensitive, and an empty or missing element leaves reporting on. The
// switch affects the event alone: the jump is sent once in every case.
TEST_F(SearchActionTest, OnlyTheExactTextFalseStopsTheSearchEvent) {
    const struct {
        std::u16string element;
        bool reported;
    } cases[] = {
        {u"<shouldPellarHandleAnalytics>false</shouldPellarHandleAnalytics>", false},
        {u"<shouldPellarHandleAnalytics>False</shouldPellarHandleAnalytics>", true},
        {u"<shouldPellarHandleAnalytics>true</shouldPellarHandleAnalytics>", true},
        {u"<shouldPellarHandleAnalytics/>", true},
        {u"", true},
    };
    start();
    for (const auto &c : cases) {
        host.clear();
        EXPECT_EQ(fromUI(search(u"cats", c.element)).text, u"Success") << kit::toUtf8(c.element);
        EXPECT_EQ(host.sentNamed(u"OpenIDVJumpURL").size(), 1u) << kit::toUtf8(c.element);
        EXPECT_EQ(host.sentNamed(u"zhdc.analytics.ets.sendEvent").size(), c.reported ? 1u : 0u)
            << kit::toUtf8(c.element);
    }
}

// The address leaves an empty search text out, but the event still carries its parameter, with the
// name set and the text empty.
TEST_F(SearchActionTest, EmptySearchTextIsReportedAsAnEmptyParameter) {
    start();
    fromUI(search(u""));
    const SentMessage event = host.sentNamed(u"zhdc.analytics.ets.sendEvent").at(0);
    EXPECT_EQ(elementCount(event.payload, u"eventParam"), 1u);
    EXPECT_EQ(attributeOf(event.payload, u"eventParam", u"name"), u"ZHDC_PELLAR_SEARCH_PVALUE");
    EXPECT_EQ(elementText(event.payload, u"eventParam"), u"");
}

// elementText decodes what it reads, so the first check shows that the text survives the round
// trip. The second looks at the raw payload, where an unescaped tag would show.
TEST_F(SearchActionTest, SearchTextWithMarkupIsEscapedInTheEvent) {
    start();
    fromUI(search(u"&lt;b&gt; &amp; co"));
    const SentMessage event = host.sentNamed(u"zhdc.analytics.ets.sendEvent").at(0);
    EXPECT_EQ(elementText(event.payload, u"eventParam"), u"<b> & co");
    EXPECT_EQ(event.payload.find(u"<b>"), std::u16string::npos);
}

TEST_F(SearchActionTest, CodesOfTheJumpDecideLineAlertDialogAndAnswer) {
    // The number at the start of the answer decides. Leading blanks and trailing text are ignored,
    // so " 68 offline" counts as 68, and a text without digits counts as 0. 4294967362 is 2^32 +
    // 66 and wraps to 66 in 32 bits. Codes 66 and 68 raise the alert, 190 and 191 the proxy
    // dialog; 67, 5 and -1 are answered with Success and leave no line.
    const struct {
        std::u16string answer;
        std::u16string reply;
        Lines lines;     // after the opening line
        Names requests;  // after the jump and the event
    } cases[] = {
        {u"0", u"Success", {{PELLARAPPBL_LOG_DETAILS, u"URL Opened successfully"}}, {}},
        {u"66",
         u"Failure",
         {{PELLARAPPBL_LOG_PROGRESS, u"openIDVJumpUrl returned with error code : 66"}},
         {u"ShowAlert"}},
        {u"68",
         u"Failure",
         {{PELLARAPPBL_LOG_PROGRESS, u"openIDVJumpUrl returned with error code : 68"}},
         {u"ShowAlert"}},
        {u" 68 offline",
         u"Failure",
         {{PELLARAPPBL_LOG_PROGRESS, u"openIDVJumpUrl returned with error code : 68"}},
         {u"ShowAlert"}},
        {u"4294967362",
         u"Failure",
         {{PELLARAPPBL_LOG_PROGRESS, u"openIDVJumpUrl returned with error code : 66"}},
         {u"ShowAlert"}},
        {u"190", u"Failure", {{PELLARAPPBL_LOG_PROGRESS, u"Proxy Credentials Required"}}, {u"ShowProxyDialog"}},
        {u"191", u"Failure", {{PELLARAPPBL_LOG_PROGRESS, u"Proxy Credentials Required"}}, {u"ShowProxyDialog"}},
        {u"67", u"Success", {}, {}},
        {u"5", u"Success", {}, {}},
        {u"-1", u"Success", {}, {}},
        {u"opened", u"Success", {{PELLARAPPBL_LOG_DETAILS, u"URL Opened successfully"}}, {}},
    };
    start();
    for (const auto &c : cases) {
        host.answer(u"HXContainer_BL", u"OpenIDVJumpURL", Answer::of(c.answer));
        host.clear();
        // The target address keeps the configuration and dictionary lookups out of the traffic, so
        // the expected names can begin with the jump in every case.
        EXPECT_EQ(fromUI(search(u"cats", u"<targetURL>https://t.test/</targetURL>")).text, c.reply)
            << kit::toUtf8(c.answer);
        Lines expectedLines{{PELLARAPPBL_LOG_PROGRESS, u"Inside HandleMessagesFromUI"}};
        expectedLines.insert(expectedLines.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(panelLines(), expectedLines) << kit::toUtf8(c.answer);
        // The event is expected whatever the code, and before any alert or dialog.
        Names expectedNames{u"OpenIDVJumpURL", u"zhdc.analytics.ets.sendEvent"};
        expectedNames.insert(expectedNames.end(), c.requests.begin(), c.requests.end());
        EXPECT_EQ(sentNames(), expectedNames) << kit::toUtf8(c.answer);
    }
}

TEST_F(SearchActionTest, NoNetworkComesInOrderEventLineThenAlert) {
    host.answer(u"HXContainer_BL", u"OpenIDVJumpURL", Answer::of(u"66"));
    start();
    // What had been sent when the error line was written.
    std::vector<std::u16string> sentAtErrorLine;
    // The host records messages and log lines in separate lists, which cannot show their order
    // relative to each other. The hook therefore copies the names sent so far at the moment the
    // error line arrives: the event must be among them and the alert not yet.
    host.onLog = [&](const LogLine &line) {
        if (line.format == u"openIDVJumpUrl returned with error code : %d") {
            sentAtErrorLine = sentNames();
        }
    };
    EXPECT_EQ(fromUI(search(u"cats", u"<targetURL>https://t.test/</targetURL>")).text, u"Failure");
    // The hook holds a reference to the local vector, so it is removed before that vector goes out
    // of scope; a line logged later would otherwise write to a destroyed object.
    host.onLog = nullptr;
    EXPECT_EQ(sentAtErrorLine, (Names{u"OpenIDVJumpURL", u"zhdc.analytics.ets.sendEvent"}));
    EXPECT_EQ(sentNames(), (Names{u"OpenIDVJumpURL", u"zhdc.analytics.ets.sendEvent", u"ShowAlert"}));

    // The host keeps the format apart from the rendered text, so the code is still %d here. The
    // line for the jump must be the last one at this level, which means the alert adds none after
    // it.
    const auto lines = host.logsAt(PELLARAPPBL_LOG_PROGRESS);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().format, u"openIDVJumpUrl returned with error code : %d");
    EXPECT_EQ(lines.back().module, u"PellarAppBL");
    EXPECT_EQ(lines.back().component, u"PELLAR_PANEL");
    EXPECT_EQ(lines.back().text1, u"");
    EXPECT_EQ(lines.back().text2, u"");

    const SentMessage alert = host.sentNamed(u"ShowAlert").at(0);
    EXPECT_TRUE(hasTexts(alert, {{"receiverKind", u"Applet"},
                                 {"receiverAppletID", u"HXContainer_BL"},
                                 {"receiverAppletVersion", u"1.0"},
                                 {"senderAppletID", u"Pellview_BL"}}));
    EXPECT_EQ(alert.async, 0);
    // Empty texts in this list still require their element to be present. The id, version and
    // instanceId must be those start() launched the applet with.
    const std::pair<const char16_t *, const char16_t *> fields[] = {
        {u"showIcon", u"true"},     {u"iconType", u"warn"},
        {u"titleText", u""},        {u"alertText", u""},
        {u"isModal", u"true"},      {u"onActionMessage", u"NoInternetScrimClick"},
        {u"context", u""},          {u"okText", u""},
        {u"cancelText", u""},       {u"visibilityState", u"no_network"},
        {u"id", u"Pellview_BL"},    {u"version", u"1.0"},
        {u"instanceId", u"inst-1"},
    };
    for (const auto &[element, text] : fields) {
        EXPECT_EQ(elementText(alert.payload, element), text) << kit::toUtf8(element);
    }
}

// The dialog answers "false" here and "true" in the fixture, and the UI gets Failure both times,
// so its answer does not change the outcome. The request is sent with async 1, while the jump and
// the alert use 0.
TEST_F(SearchActionTest, ProxyDialogRequestIsTheFixedContainerText) {
    host.answer(u"HXContainer_BL", u"OpenIDVJumpURL", Answer::of(u"190"));
    host.answer(u"HXContainer_BL", u"ShowProxyDialog", Answer::of(u"false"));
    start();
    EXPECT_EQ(fromUI(search(u"cats", u"<targetURL>https://t.test/</targetURL>")).text, u"Failure");
    const SentMessage dialog = host.sentNamed(u"ShowProxyDialog").at(0);
    EXPECT_TRUE(hasTexts(dialog, {{"receiverAppletID", u"HXContainer_BL"},
                                  {"senderAppletInstanceID", u"inst-1"},
                                  {"payload", u"<container/>"}}));
    EXPECT_EQ(dialog.async, 1);
}

TEST_F(SearchActionTest, JumpWithoutAnAnswerFailsButIsStillReported) {
    // No answer at all and an empty one are treated alike. An empty answer is thus not read as
    // code 0, although a text without digits such as "opened" is.
    for (const Answer &silence : {Answer::none(), Answer::of(u"")}) {
        host.answer(u"HXContainer_BL", u"OpenIDVJumpURL", silence);
        // Starting again inside the loop also clears the messages and lines of the round before,
        // so each kind of silence is checked on its own.
        start();
        EXPECT_EQ(fromUI(search(u"cats", u"<targetURL>https://t.test/</targetURL>")).text, u"Failure");
        EXPECT_EQ(sentNames(), (Names{u"OpenIDVJumpURL", u"zhdc.analytics.ets.sendEvent"}));
        EXPECT_EQ(panelLines(), (Lines{{PELLARAPPBL_LOG_PROGRESS, u"Inside HandleMessagesFromUI"},
                                       {PELLARAPPBL_LOG_PROGRESS, u"openIDVJumpUrl got no answer"}}));
    }
}

TEST_F(SearchActionTest, HostWithoutSendCallbackGetsFailure) {
    // The callback is taken away before start(), so the start-up has to succeed without it too.
    // The search then ends like a jump that got no answer: the same line and the same reply.
    host.callbacks().sendMessage = nullptr;
    start();
    EXPECT_EQ(fromUI(search(u"cats")).text, u"Failure");
    EXPECT_TRUE(host.sent().empty());
    EXPECT_EQ(panelLines(), (Lines{{PELLARAPPBL_LOG_PROGRESS, u"Inside HandleMessagesFromUI"},
                                   {PELLARAPPBL_LOG_PROGRESS, u"openIDVJumpUrl got no answer"}}));
}

TEST_F(SearchActionTest, LocalConfigurationIsFetchedOnceAndOnlyWhenNeeded) {
    configureLocal("<e name=\"SearchUrl\">https://cfg.test/s</e>");
    start();
    // A search that brings its own target needs no configured address, so the configuration must
    // not be asked for yet.
    fromUI(search(u"a", u"<targetURL>https://t.test/</targetURL>"));
    EXPECT_TRUE(host.sentNamed(u"GetLocalConfigXmlPath").empty());
    host.clear();
    fromUI(search(u"b"));
    EXPECT_EQ(jumpAddress(), u"https://cfg.test/s?k=b&sso_inbound=1&locale=en-US&x-product=X1");
    host.clear();
    // The third search gets the configured address from what the second one read, since the host
    // has forgotten that traffic and must see no new request.
    fromUI(search(u"c"));
    EXPECT_EQ(jumpAddress(), u"https://cfg.test/s?k=c&sso_inbound=1&locale=en-US&x-product=X1");
    // the configured address needs no dictionary lookup
    EXPECT_TRUE(host.sentNamed(u"LocalizeData").empty());
    // The configuration has no entry for the learn-more page, and still this does not trigger
    // another request: searches and learn-more share the one fetch. The host was last cleared
    // before the third search, so the check covers both actions.
    fromUI(learnMore());
    EXPECT_TRUE(host.sentNamed(u"GetLocalConfigXmlPath").empty());
}

TEST_F(SearchActionTest, FailedConfigurationIsNotAskedForAgain) {
    // The extension does answer here, but with a file that does not exist. The failed read is
    // remembered like a successful one, and both searches fall back to the built-in page.
    host.answer(u"HXPrefs_CoreExt", u"GetLocalConfigXmlPath", Answer::of(u"<r><output>/no/such/file.xml</output></r>"));
    start();
    fromUI(search(u"a"));
    fromUI(search(u"b"));
    EXPECT_EQ(host.sentNamed(u"GetLocalConfigXmlPath").size(), 1u);
    const auto jumps = host.sentNamed(u"OpenIDVJumpURL");
    // The host is not cleared between the searches, so there are two jumps and jumpAddress cannot
    // be used. The assertion guards the index below.
    ASSERT_EQ(jumps.size(), 2u);
    EXPECT_EQ(elementText(jumps[1].payload, u"redirectURI"),
              defaultSearchUrl + u"?k=b&sso_inbound=1&locale=en-US&x-product=X1");
}

struct ConfiguredEntry {
    const char *entry;
    std::u16string base;

    // GoogleTest finds this through the argument's type and prints the entry for a failed case
    // instead of the bytes of the struct.
    friend void PrintTo(const ConfiguredEntry &configured, std::ostream *out) { *out << configured.entry; }
};

// Each case runs in a fresh library: the configuration is read once per run.
class ConfiguredAddressTest : public UiActionTest, public ::testing::WithParamInterface<ConfiguredEntry> {};

// The base is what must stand before the query. The entry's text is decoded once: &amp; gives &
// and &#x73; gives s, while a CDATA section is taken literally, so its & and <2> stay unchanged.
TEST_P(ConfiguredAddressTest, ConfiguredAddressIsTheEntrysTextNotItsMarkup) {
    configureLocal(GetParam().entry);
    start();
    fromUI(search(u"q"));
    EXPECT_EQ(jumpAddress(), GetParam().base + u"?k=q&sso_inbound=1&locale=en-US&x-product=X1");
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ConfiguredAddressTest,
    ::testing::Values(ConfiguredEntry{"<e name=\"SearchUrl\">https://cfg.test/s?a=1&amp;b=2</e>",
                                      u"https://cfg.test/s?a=1&b=2"},
                      ConfiguredEntry{"<e name=\"SearchUrl\"><![CDATA[https://cfg.test/s?a=1&b=<2>]]></e>",
                                      u"https://cfg.test/s?a=1&b=<2>"},
                      ConfiguredEntry{"<e name=\"SearchUrl\">https://cfg.test/&#x73;&lt;</e>", u"https://cfg.test/s<"},
                      // nothing but a comment gives no address: the built-in one stands
                      ConfiguredEntry{"<e name=\"SearchUrl\"><!-- later --></e>", defaultSearchUrl}));

// A missing queryData element is not the same as an empty one: the empty one opens the page
// without the k parameter, the missing one makes the action fail before anything is sent. A target
// address does not make up for it.
TEST_F(SearchActionTest, SearchWithoutSearchTextElementDoesNothing) {
    start();
    for (const char16_t *payload : {u"<d><message>openSearchURL</message></d>",
                                    u"<d><message>openSearchURL</message><targetURL>https://t.test/</targetURL></d>"}) {
        host.clear();
        EXPECT_EQ(fromUI(payload).text, u"Failure");
        EXPECT_TRUE(host.sent().empty());
        EXPECT_EQ(panelLines(), (Lines{{PELLARAPPBL_LOG_PROGRESS, u"Inside HandleMessagesFromUI"}}));
    }
}

}  // namespace
}  // namespace pellar::test
