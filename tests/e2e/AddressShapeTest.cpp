// The addresses the panel opens keep their shape whatever the UI, a peer or the local
// configuration put in them: what is appended to a base stays one query value, and a
// base that is not a web address is not opened.

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "UiActionTestSupport.h"

namespace pellar::test {
namespace {

using Lines = std::vector<std::pair<int, std::u16string>>;

// Adds to the UI action fixture a view of the log that holds only fault lines, so that tests can
// compare refusals exactly.
class AddressShapeTest : public UiActionTest {
protected:
    // The panel's fault lines, the ones that say a base was refused.
    Lines faultLines() const {
        // Keeps the order of panelLines(), which the refusal cases rely on when several sources
        // are refused in turn.
        Lines faults;
        for (const auto &line : panelLines()) {
            if (line.first == PELLARAPPBL_LOG_FAULT) {
                faults.push_back(line);
            }
        }
        return faults;
    }
};

// The payload is decoded as markup first and escaped for the address afterwards: a&amp;b c#d
// becomes a&b c#d and then a%26b%20c%23d. Ampersand, hash, space, quotes, angle brackets, control
// characters and the UTF-8 bytes of non-ASCII text are escaped. Percent, plus, equals, question
// mark and slash stay, so red%20cats is not escaped a second time.
TEST_F(AddressShapeTest, SearchTextStaysTheSearchValue) {
    const struct {
        std::u16string queryData;  // as markup in the UI's payload
        // The expected value of the k parameter, as it stands in the address.
        std::u16string k;
    } cases[] = {
        {u"a&amp;b c#d", u"a%26b%20c%23d"},
        {u"red%20cats", u"red%20cats"},
        {u"&quot;&lt;b&gt;&quot;", u"%22%3Cb%3E%22"},
        {u"x&#9;y&#13;&#10;z&#127;", u"x%09y%0D%0Az%7F"},
        {u"caf\u00E9 \u20AC\U0001F600", u"caf%C3%A9%20%E2%82%AC%F0%9F%98%80"},
        {u"a+b=c?d/e", u"a+b=c?d/e"},
    };
    start();
    for (const auto &c : cases) {
        // The library is started once for all cases, so the messages recorded for the previous
        // search have to go before the next one is checked.
        host.clear();
        EXPECT_EQ(fromUI(search(c.queryData)).text, u"Success") << kit::toUtf8(c.queryData);
        EXPECT_EQ(jumpAddress(), defaultSearchUrl + u"?k=" + c.k + u"&sso_inbound=1&locale=en-US&x-product=X1")
            << kit::toUtf8(c.queryData);
        // The analytics event still reports the text the user searched for (a carriage
        // return aside: the Windows build writes it as a line break of its own).
        const auto events = host.sentNamed(u"zhdc.analytics.ets.sendEvent");
        // Ends the test before events[0] is read if no event was sent.
        ASSERT_EQ(events.size(), 1u);
        if (c.queryData.find(u"&#13;") == std::u16string::npos) {
            EXPECT_EQ(elementText(events[0].payload, u"eventParam"), decodeMarkup(c.queryData));
        }
    }
}

TEST_F(AddressShapeTest, ClientIdAndLocaleAddNoParameterOfTheirOwn) {
    // Both answers try to add to the address: this one with an ampersand and a hash, the locale
    // with a line break and an ampersand. They are set before start(), so they are in place
    // whenever the library asks for them.
    host.answer(u"HXContainer_BL", u"getIDVClientID", Answer::of(u"PVHOST&redirect_uri=https://evil.example/#"));
    host.answer(u"LocManager_CoreExt", u"GetLocaleForApplet", Answer::of(u"en_US\r\nX: y&z"));
    start();
    // The empty search covers the address without a k parameter, where sso_inbound follows the
    // question mark directly.
    for (const std::u16string &query : {std::u16string(u"cats"), std::u16string()}) {
        host.clear();
        ASSERT_EQ(fromUI(search(query)).text, u"Success");
        // The locale's underscore becomes a hyphen, its line break %0D%0A and its ampersand %26.
        // In the client id, ampersand and hash become %26 and %23, while colon, slash and equals
        // stay, since they cannot end a query value.
        EXPECT_EQ(jumpAddress(), defaultSearchUrl + u"?" + (query.empty() ? u"" : u"k=cats&") +
                                     u"sso_inbound=1&locale=en-US%0D%0AX:%20y%26z"
                                     u"&x-product=PVHOST%26redirect_uri=https://evil.example/%23");
    }
}

// Each case runs in a fresh library, so that the configuration and the dictionary
// text are read for it.
struct RefusedBase {
    // Identifies the case in gtest's output, through PrintTo.
    const char *why;
    std::string configuration;             // entries of the panel's namespace, or none
    std::u16string dictionaryText;         // the dictionary's text for every key, or none
    std::u16string payload;                // what the UI sends
    std::u16string address;                // what the jump asks for
    std::vector<std::u16string> refusals;  // the fault lines, in order

    // gtest finds this by argument-dependent lookup. Without it, a failing case would be described
    // by the raw bytes of the struct.
    friend void PrintTo(const RefusedBase &refused, std::ostream *out) { *out << refused.why; }
};

// AddressShapeTest already brings the gtest base class, so only the parameter interface is added
// here.
class RefusedBaseTest : public AddressShapeTest, public ::testing::WithParamInterface<RefusedBase> {};

// For a search the bases are tried in the order targetURL, local configuration, dictionary,
// built-in default, and the first web address is used. Each refused source before it leaves one
// fault line. Sources after it leave none, and neither does an empty or missing one.
TEST_P(RefusedBaseTest, BaseThatIsNotAWebAddressCountsAsAbsent) {
    const RefusedBase &c = GetParam();
    // Configuration and dictionary answer have to be in place before start(), so that the fresh
    // library reads them.
    if (!c.configuration.empty()) {
        configureLocal(c.configuration);
    }
    if (!c.dictionaryText.empty()) {
        // The host gives the same text whichever key is asked for, so one field serves both the
        // search and the learn-more cases.
        host.answer(u"LocManager_CoreExt", u"LocalizeData",
                    Answer::of(u"<localizedData><data>" + c.dictionaryText + u"</data></localizedData>"));
    }
    start();
    EXPECT_EQ(fromUI(c.payload).text, u"Success");
    EXPECT_EQ(jumpAddress(), c.address);
    Lines expected;
    for (const auto &line : c.refusals) {
        expected.emplace_back(PELLARAPPBL_LOG_FAULT, line);
    }
    // Compares the whole list, so an additional, missing or reordered refusal fails, and a case
    // with no refusals proves that no fault was logged.
    EXPECT_EQ(faultLines(), expected);
    // The jump that carries the user's token goes to a web address, or nowhere.
    const auto jumps = host.sentNamed(u"OpenIDVJumpURL");
    // Exactly one jump also rules out that a refused base was tried before the accepted one.
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_EQ(elementText(jumps[0].payload, u"responseType"), u"token");
}

// What follows the base for the query q, with the locale and client id that the test host gives
// unless a test changes them.
const std::u16string searchTail = u"?k=q&sso_inbound=1&locale=en-US&x-product=X1";
// An expected line is a source prefix, a reason and, for a wrong scheme, notWeb: "Refused the base
// address from targetURL: scheme javascript is not https or http". Only the scheme is logged, not
// the rest of the refused address.
const std::u16string fromTarget = u"Refused the base address from targetURL: ";
const std::u16string fromSearchEntry = u"Refused the base address from the local configuration's SearchUrl: ";
const std::u16string fromSearchText = u"Refused the base address from the dictionary's SearchUrl: ";
const std::u16string fromLearnEntry = u"Refused the base address from the local configuration's LearnMoreUrl: ";
const std::u16string fromLearnText = u"Refused the base address from the dictionary's LearnMoreUrl: ";
const std::u16string notWeb = u" is not https or http";

// The target is inserted as markup, so special characters have to be written as references: &#13;
// reaches the library as a carriage return. An empty target leaves an empty targetURL element,
// which counts as absent and is not logged as refused.
std::u16string searchWithTarget(const std::u16string &target) {
    return u"<data><message>openSearchURL</message><queryData>q</queryData><targetURL>" + target +
           u"</targetURL></data>";
}

INSTANTIATE_TEST_SUITE_P(
    Sources, RefusedBaseTest,
    ::testing::Values(
        RefusedBase{"script target",
                    "",
                    u"",
                    searchWithTarget(u"javascript:alert(1)//"),
                    defaultSearchUrl + searchTail,
                    {fromTarget + u"scheme javascript" + notWeb}},
        RefusedBase{"script target, configured base",
                    "<e name=\"SearchUrl\">https://cfg.test/s?a=1&amp;b=2</e>",
                    u"",
                    searchWithTarget(u"JavaScript:alert(1)"),
                    u"https://cfg.test/s?a=1&b=2" + searchTail,
                    {fromTarget + u"scheme JavaScript" + notWeb}},
        RefusedBase{"file target",
                    "",
                    u"https://loc.test/s",
                    searchWithTarget(u"file:///etc/passwd"),
                    u"https://loc.test/s" + searchTail,
                    {fromTarget + u"scheme file" + notWeb}},
        RefusedBase{"target without scheme",
                    "",
                    u"",
                    searchWithTarget(u"t.test/s"),
                    defaultSearchUrl + searchTail,
                    {fromTarget + u"scheme (none)" + notWeb}},
        RefusedBase{"target with line break",
                    "",
                    u"",
                    searchWithTarget(u"https://t.test/&#13;&#10;X: y"),
                    defaultSearchUrl + searchTail,
                    {fromTarget + u"an address of scheme https holding a control character"}},
        RefusedBase{
            "upper-case target", "", u"", searchWithTarget(u"HTTPS://t.test/s"), u"HTTPS://t.test/s" + searchTail, {}},
        RefusedBase{"data entry, dictionary text",
                    "<e name=\"SearchUrl\">data:text/html,x</e>",
                    u"https://loc.test/s",
                    searchWithTarget(u""),
                    u"https://loc.test/s" + searchTail,
                    {fromSearchEntry + u"scheme data" + notWeb}},
        RefusedBase{"every source refused",
                    "<e name=\"SearchUrl\">vbscript:x</e>",
                    u"javascript:y",
                    searchWithTarget(u"javascript:z"),
                    defaultSearchUrl + searchTail,
                    {fromTarget + u"scheme javascript" + notWeb, fromSearchEntry + u"scheme vbscript" + notWeb,
                     fromSearchText + u"scheme javascript" + notWeb}},
        RefusedBase{"learn-more entry",
                    "<e name=\"LearnMoreUrl\">file://host/share/x</e>",
                    u"",
                    u"<data><message>openLearnMoreURL</message></data>",
                    defaultLearnMoreUrl + u"?sso_inbound=1",
                    {fromLearnEntry + u"scheme file" + notWeb}},
        RefusedBase{"learn-more dictionary text",
                    "",
                    u"javascript:alert(1)",
                    u"<data><message>openLearnMoreURL</message></data>",
                    defaultLearnMoreUrl + u"?sso_inbound=1",
                    {fromLearnText + u"scheme javascript" + notWeb}},
        RefusedBase{"learn-more entry with a tab",
                    "<e name=\"LearnMoreUrl\">http://cfg.test/&#9;l</e>",
                    u"https://loc.test/l",
                    u"<data><message>openLearnMoreURL</message></data>",
                    u"https://loc.test/l?sso_inbound=1",
                    {fromLearnEntry + u"an address of scheme http holding a control character"}}));

}  // namespace
}  // namespace pellar::test
