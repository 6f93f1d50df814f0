/*
 * Tests how the expectations of a session are judged against what was observed. The fixture's
 * tests fill an Observations record by hand with messages, log lines, events or an answer, build
 * an Expectation and pass both to ExpectationChecker::check. That returns whether the expectation
 * is met and, for the reader of a failure, a text of what was seen. The pattern matching
 * underneath is tested first and by itself.
 */
#include <gtest/gtest.h>

#include "session/ExpectationChecker.h"

namespace pellar::host {
namespace {

TEST(ExpectationChecker, PatternsMatchExactlyWithStarsForAnyRun) {
    // A star stands for any run, even an empty one, and the pattern has to cover the whole text:
    // "a*b*c" fits "aXbYbZc" but not "aXbYcZ", where the Z is left over. A backslash before a star
    // makes the star literal; before another character, as in "a\b", it stands for itself.
    struct Case {
        const char16_t *pattern;
        const char16_t *text;
        bool matches;
    } cases[] = {
        {u"Success", u"Success", true},
        {u"Success", u"success", false},
        {u"Success", u"Success ", false},
        {u"", u"", true},
        {u"", u"x", false},
        {u"*", u"", true},
        {u"*/go/x?a=1", u"https://h/go/x?a=1", true},
        {u"*/go/x", u"https://h/go/x/y", false},
        {u"a*b*c", u"aXbYbZc", true},
        {u"a*b*c", u"aXbYcZ", false},
        {u"**", u"anything", true},
        {u"\\*", u"*", true},
        {u"\\*", u"x", false},
        {u"a\\b", u"a\\b", true},
        {u"*<isPellviewEnabled>false</isPellviewEnabled>*",
         u"<data><isPellviewEnabled>false</isPellviewEnabled></data>", true},
    };
    for (const auto &c : cases) {
        // A standard stream cannot print char16_t text, so a failing row is told by the lengths of
        // its pattern and text.
        EXPECT_EQ(ExpectationChecker::matches(c.pattern, c.text), c.matches)
            << std::u16string(c.pattern).size() << " " << std::u16string(c.text).size();
    }
}

// GoogleTest builds a new fixture object for each test, so messages and log lines recorded in one
// test are not counted in the next.
class ExpectationCheckerTest : public ::testing::Test {
protected:
    Observations observed;
    UiAppletPeer ui;

    // The meaning of number depends on the kind: sentTimes and logTimes take it as an exact count,
    // sentAt and logAt as a position that starts at 1. The other kinds tested here leave it at 0.
    Expectation expect(Expectation::Kind kind, std::vector<std::u16string> arguments, int number = 0) {
        Expectation e;
        e.kind = kind;
        e.arguments = std::move(arguments);
        e.number = number;
        return e;
    }
    // A level of -1 accepts a line of any level. Another value has to be the line's own: 30 does
    // not fit a line logged at 10, nor 10 one logged at 30.
    Expectation logLine(std::u16string text, int level, Expectation::Kind kind = Expectation::Kind::log,
                        int number = 0) {
        Expectation e = expect(kind, {std::move(text)}, number);
        e.level = level;
        return e;
    }
    // Messages are appended, so the order of the calls in a test is the order in which sentAt
    // counts positions.
    void sent(const char16_t *kind, const char16_t *id, const char16_t *name, const char16_t *payload) {
        HostMessage m;
        m.receiverKind = kind;
        m.receiverAppletID = id;
        m.messageName = name;
        m.payload = payload;
        observed.sent.push_back({m, u""});
    }
    bool met(const Expectation &e) { return ExpectationChecker::check(e, observed, ui).met; }
};

TEST_F(ExpectationCheckerTest, SentMessagesMatchByAppletOrKindNameAndPayload) {
    sent(u"Core", u"", u"LoadApplet", u"<applet/>");
    sent(u"Applet", u"Pellview_UI", u"INIT", u"<data>x</data>");
    sent(u"Applet", u"Pellview_UI", u"ShowPanel", u"<data/>");
    using K = Expectation::Kind;
    EXPECT_TRUE(met(expect(K::sent, {u"Core", u"LoadApplet"})));
    // The first argument is tried on the receiver's kind and on its applet ID, so "Applet" here
    // and "Pellview_UI" in the next line find the same message. Without a third argument the
    // payload does not matter.
    EXPECT_TRUE(met(expect(K::sent, {u"Applet", u"INIT"})));
    EXPECT_TRUE(met(expect(K::sent, {u"Pellview_UI", u"INIT", u"*x*"})));
    EXPECT_FALSE(met(expect(K::sent, {u"Pellview_UI", u"INIT", u"*y*"})));
    EXPECT_FALSE(met(expect(K::sent, {u"Core", u"INIT"})));
    EXPECT_TRUE(met(expect(K::notSent, {u"*", u"HidePanel"})));
    EXPECT_FALSE(met(expect(K::notSent, {u"*", u"*"})));
    EXPECT_TRUE(met(expect(K::sentTimes, {u"Pellview_UI", u"*"}, 2)));
    // Three messages were sent, so a count of 2 is not met: the number is exact, not a minimum.
    EXPECT_FALSE(met(expect(K::sentTimes, {u"*", u"*"}, 2)));
    auto failed = ExpectationChecker::check(expect(K::sent, {u"X", u"Y"}), observed, ui);
    // The summary names a receiver by its applet ID and falls back to the kind where the ID is
    // empty, as for Core.
    EXPECT_EQ(failed.seen, "sent: Core LoadApplet; Pellview_UI INIT; Pellview_UI ShowPanel");
}

TEST_F(ExpectationCheckerTest, TheNthMessageAndLogLineAndHowOftenALineCame) {
    sent(u"Core", u"", u"LoadApplet", u"<applet/>");
    sent(u"Applet", u"Pellview_UI", u"INIT", u"<data>x</data>");
    observed.logs.push_back({30, u"PellarAppBL", u"", u"one"});
    observed.logs.push_back({10, u"PellarAppBL", u"", u"two"});
    observed.logs.push_back({30, u"PellarAppBL", u"", u"one"});
    using K = Expectation::Kind;
    EXPECT_TRUE(met(expect(K::sentAt, {u"Core", u"LoadApplet"}, 1)));
    EXPECT_TRUE(met(expect(K::sentAt, {u"Pellview_UI", u"INIT", u"<data>x</data>"}, 2)));
    // Positions run over all messages, not per receiver: INIT is the first one to Pellview_UI but
    // the second one sent.
    EXPECT_FALSE(met(expect(K::sentAt, {u"Pellview_UI", u"INIT"}, 1)));
    EXPECT_FALSE(met(expect(K::sentAt, {u"Pellview_UI", u"INIT", u"<data/>"}, 2)));
    // A position past the end is not met even by patterns that fit anything, and the summary then
    // begins with how many messages there were.
    auto beyond = ExpectationChecker::check(expect(K::sentAt, {u"*", u"*"}, 3), observed, ui);
    EXPECT_FALSE(beyond.met);
    EXPECT_EQ(beyond.seen, "only 2 messages; sent: Core LoadApplet; Pellview_UI INIT");
    EXPECT_TRUE(met(logLine(u"two", 10, K::logAt, 2)));
    EXPECT_FALSE(met(logLine(u"two", 30, K::logAt, 2)));
    // The level is left open here, so it is the text that fails: "one" stands at positions 1 and
    // 3, "two" at 2.
    EXPECT_FALSE(met(logLine(u"one", -1, K::logAt, 2)));
    EXPECT_FALSE(met(logLine(u"*", -1, K::logAt, 4)));
    EXPECT_TRUE(met(logLine(u"one", 30, K::logTimes, 2)));
    EXPECT_TRUE(met(logLine(u"*", -1, K::logTimes, 3)));
    EXPECT_FALSE(met(logLine(u"*", -1, K::logTimes, 2)));
}

TEST_F(ExpectationCheckerTest, AnswersLogsEventsAndTheCallThatWasNotMade) {
    using K = Expectation::Kind;
    // The answer has not been set yet. That is reported as a step in which no message reached the
    // applet, which tells it apart from a wrong answer.
    auto noCall = ExpectationChecker::check(expect(K::answer, {u"Success"}), observed, ui);
    EXPECT_FALSE(noCall.met);
    EXPECT_EQ(noCall.seen, "no message reached the applet in this step");
    observed.answer = u"Failure";
    EXPECT_FALSE(met(expect(K::answer, {u"Success"})));
    observed.logs.push_back({30, u"PellarAppBL", u"PELLAR_PANEL", u"openIDVJumpUrl returned with error code : 66"});
    EXPECT_TRUE(met(logLine(u"*code : 66", 30)));
    EXPECT_TRUE(met(logLine(u"*66", -1)));
    EXPECT_FALSE(met(logLine(u"*66", 10)));
    observed.events.push_back({u"ZHDC_PELLAR_SEARCH", {{u"ZHDC_PELLAR_SEARCH_PVALUE", u"cats"}}});
    // After the event's name an argument has the form NAME=VALUE and is held against the event's
    // properties, so the same event with "dogs" is not met.
    EXPECT_TRUE(met(expect(K::event, {u"ZHDC_PELLAR_SEARCH", u"ZHDC_PELLAR_SEARCH_PVALUE=cats"})));
    EXPECT_FALSE(met(expect(K::event, {u"ZHDC_PELLAR_SEARCH", u"ZHDC_PELLAR_SEARCH_PVALUE=dogs"})));
    EXPECT_FALSE(met(expect(K::event, {u"ZHDC_PELLAR_LEARNMORE"})));
    // Nothing has driven ui, so its panel counts as not loaded. In the next line even "*", which
    // fits an empty text, is not met, so a text that is not there is not treated as an empty one.
    EXPECT_TRUE(met(expect(K::panel, {u"not-loaded"})));
    EXPECT_FALSE(met(expect(K::text, {u"tab", u"*"})));
    EXPECT_FALSE(met(expect(K::delivered, {u"yes"})));
    EXPECT_FALSE(met(expect(K::proxyDialog, {})));
}

}  // namespace
}  // namespace pellar::host
