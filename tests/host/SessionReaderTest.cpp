#include <fstream>

#include <gtest/gtest.h>

#include "kit/TemporaryFolder.h"
#include "session/DefaultSession.h"
#include "session/SessionReader.h"

namespace pellar::host {
namespace {

Session readOk(std::string_view text) {
    std::vector<std::string> errors;
    auto session = SessionReader::read(text, "s.session", errors);
    EXPECT_TRUE(session.has_value());
    for (const auto &e : errors) {
        ADD_FAILURE() << e;
    }
    return session.value_or(Session{});
}

TEST(SessionReader, ReadsStepsSettingsAndTheirExpectations) {
    Session s = readOk(
        "# comment\n"
        "set locale de_DE\n"
        "initialize\n"
        "expect answer 0\n"
        "  message Init <data a=\"1\"/>  \n"
        "set jump-code -66\n"
        "expect sent \"Pellview UI\" INIT *x*\n"
        "context disabled direct\n"
        "search cats & \"dogs\"\n"
        "search\n"
        "ui NoInternetScrimClick\n"
        "ui-log 50% done\n"
        "learn-more\n"
        "finalize bye now\n"
        "expect log * \"say \\\"hi\\\" \\\\ there\"\n");
    ASSERT_EQ(s.steps.size(), 11u);
    EXPECT_EQ(s.steps[0].kind, Step::Kind::set);
    EXPECT_EQ(s.steps[0].name, u"locale");
    EXPECT_EQ(s.steps[0].argument, u"de_DE");
    EXPECT_EQ(s.steps[1].kind, Step::Kind::initialize);
    ASSERT_EQ(s.steps[1].expectations.size(), 1u);
    EXPECT_EQ(s.steps[1].expectations[0].line, 4);
    EXPECT_EQ(s.steps[2].name, u"Init");
    EXPECT_EQ(s.steps[2].payload, u"<data a=\"1\"/>");
    EXPECT_EQ(s.steps[2].line, 5);
    // An expectation after a setting belongs to the step before the setting.
    ASSERT_EQ(s.steps[2].expectations.size(), 1u);
    const Expectation &sent = s.steps[2].expectations[0];
    EXPECT_EQ(sent.kind, Expectation::Kind::sent);
    EXPECT_EQ(sent.arguments, (std::vector<std::u16string>{u"Pellview UI", u"INIT", u"*x*"}));
    EXPECT_EQ(s.steps[3].argument, u"-66");
    EXPECT_EQ(s.steps[4].kind, Step::Kind::context);
    EXPECT_EQ(s.steps[4].context, Step::Context::disabled);
    EXPECT_TRUE(s.steps[4].direct);
    EXPECT_EQ(s.steps[5].argument, u"cats & \"dogs\"");
    EXPECT_EQ(s.steps[6].argument, u"");
    EXPECT_EQ(s.steps[7].name, u"NoInternetScrimClick");
    EXPECT_EQ(s.steps[8].argument, u"50% done");
    EXPECT_EQ(s.steps[9].kind, Step::Kind::learnMore);
    EXPECT_EQ(s.steps[10].argument, u"bye now");
    const Expectation &log = s.steps[10].expectations.at(0);
    EXPECT_EQ(log.level, -1);
    EXPECT_EQ(log.arguments.at(0), u"say \"hi\" \\ there");
}

TEST(SessionReader, ReadsAPayloadOfSeveralLines) {
    Session s = readOk(
        "message UserContextData <<END\r\n"
        "<ctx>\r\n"
        "  <feature-response/>\n"
        "</ctx>\n"
        "  END\n"
        "expect answer Success\n"
        "finalize\n");
    ASSERT_EQ(s.steps.size(), 2u);
    EXPECT_EQ(s.steps[0].payload, u"<ctx>\n  <feature-response/>\n</ctx>");
    EXPECT_EQ(s.steps[0].expectations.size(), 1u);
    EXPECT_EQ(s.steps[1].line, 7);
    EXPECT_EQ(s.steps[1].argument, u"pellview-host is unloading the applet");
}

TEST(SessionReader, ReportsEveryMistakeWithFileAndLine) {
    struct Case {
        const char *text;
        const char *error;
    } cases[] = {
        {"initialize\nfrobnicate\n", "s.session:2: unknown command 'frobnicate'"},
        {"expect answer 0\ninitialize\n", "s.session:1: expectation before any step"},
        {"initialize\nexpect answr 0\n", "s.session:2: unknown expectation 'answr'"},
        {"initialize\nexpect answer\n", "s.session:2: usage: expect answer TEXT"},
        {"initialize\nexpect sent Core\n", "s.session:2: usage: expect sent RECEIVER MESSAGE [PAYLOAD]"},
        {"initialize\nexpect log loud x\n", "s.session:2: 'loud' is not a log level"},
        {"initialize\nexpect sent-times two Core LoadApplet\n", "s.session:2: 'two' is not a count"},
        {"initialize\nexpect panel open\n", "s.session:2: panel is visible, hidden or not-loaded, not 'open'"},
        {"initialize\nexpect delivered yes\n", "s.session:2: 'expect delivered' follows a context step only"},
        {"initialize\nexpect event X notaparam\n", "s.session:2: event parameter 'notaparam' is not NAME=VALUE"},
        {"initialize\nexpect answer \"open\n", "s.session:2: unterminated quoted argument"},
        {"initialize\nexpect answer a\"b\n", "s.session:2: unterminated quoted argument"},
        {"search \"a\" b\n", "s.session:1: nothing may follow a quoted text"},
        {"initialize\nexpect colour red\n",
         "s.session:2: unknown expectation 'colour' (known: answer, delivered, sent, "
         "not-sent, sent-times, sent-at, log, log-times, log-at, opened, alert, "
         "proxy-dialog, event, panel, text)"},
        {"initialize\nexpect sent-at 0 Core LoadApplet\n", "s.session:2: '0' is not a count from 1 on"},
        {"initialize\nexpect log-at 1 loud x\n", "s.session:2: 'loud' is not a log level"},
        {"answer Core LoadApplet\n", "s.session:1: usage: answer[-once] PEER MESSAGE [--static] [--repeat N]"},
        {"answer Core LoadApplet --loud x\n", "s.session:1: unknown flag '--loud' (known: --static, --repeat N)"},
        {"answer Core LoadApplet --repeat 0 x\n", "s.session:1: '0' is not a count from 1 on"},
        {"answer Core LoadApplet --static null\n", "s.session:1: a null answer takes neither --repeat nor --static"},
        {"answer Core LoadApplet --repeat 99999999 abc\n", "s.session:1: the answer would be larger than 64 MiB"},
        {"answer Core LoadApplet <<END\nx\n", "s.session:1: no line 'END' ends the text that starts here"},
        {"set localee de_DE\n", "s.session:1: unknown setting 'localee'"},
        {"set jump-code sixty\n", "s.session:1: jump-code takes a number, not 'sixty'"},
        {"set locale\n", "s.session:1: usage: set NAME VALUE"},
        {"set locale \"\"\n", "s.session:1: locale cannot be empty"},
        {"context maybe\n", "s.session:1: context is enabled, disabled or absent, not 'maybe'"},
        {"context enabled now\n", "s.session:1: 'now' after the context: only 'direct' may follow"},
        {"initialize now\n", "s.session:1: initialize takes no arguments"},
        {"message\n", "s.session:1: usage: message NAME PAYLOAD... or message NAME <<END"},
        {"ui\n", "s.session:1: usage: ui ACTION"},
        {"initialize\nmessage Init <<EOF\n<data/>\n", "s.session:2: no line 'EOF' ends the text that starts here"},
        {"# only a comment\n", "s.session: the session has no steps"},
    };
    for (const auto &c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(SessionReader::read(c.text, "s.session", errors)) << c.text;
        ASSERT_FALSE(errors.empty()) << c.text;
        EXPECT_EQ(errors[0].substr(0, std::string(c.error).size()), c.error) << errors[0];
    }
}

TEST(SessionReader, CollectsTheMistakesOfEveryLine) {
    std::vector<std::string> errors;
    EXPECT_FALSE(SessionReader::read("bogus\ninitialize\nexpect nothing\nset x y\n", "f", errors));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0].substr(0, 4), "f:1:");
    EXPECT_EQ(errors[1].substr(0, 4), "f:3:");
    EXPECT_EQ(errors[2].substr(0, 4), "f:4:");
}

TEST(SessionReader, ReadsAFileAndKeepsItsDirectoryForRelativePaths) {
    const kit::TemporaryFolder temporary("session-test");
    const std::filesystem::path dir = temporary.path();
    std::ofstream(dir / "a.session", std::ios::binary) << "initialize\n";
    std::vector<std::string> errors;
    auto s = SessionReader::readFile(dir / "a.session", errors);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "a.session");
    EXPECT_EQ(std::filesystem::path(s->baseDirectory), dir);
    EXPECT_FALSE(SessionReader::readFile(dir / "missing.session", errors));
    EXPECT_NE(errors.back().find("missing.session: cannot be read: no such file"), std::string::npos);
    EXPECT_FALSE(SessionReader::readFile(dir, errors));
    EXPECT_NE(errors.back().find("cannot be read: it is a directory"), std::string::npos);
}

TEST(SessionReader, OneQuotingRuleForEveryCommand) {
    Session s = readOk(
        "search \"Berge im Schnee\"\n"
        "expect event ZHDC_PELLAR_SEARCH ZHDC_PELLAR_SEARCH_PVALUE=\"Berge im Schnee\" K=\"\"\n"
        "ui-log \"  two blanks, a \\\"quote\\\" \"\n"
        "message \"Odd Name\" <a id=\"x\"/>  <b/>\n"
        "finalize \"\"\n"
        "set target-url \"https://h/a b\"\n"
        "search <x>\n");
    ASSERT_EQ(s.steps.size(), 6u);
    EXPECT_EQ(s.steps[0].argument, u"Berge im Schnee");
    EXPECT_EQ(
        s.steps[0].expectations.at(0).arguments,
        (std::vector<std::u16string>{u"ZHDC_PELLAR_SEARCH", u"ZHDC_PELLAR_SEARCH_PVALUE=Berge im Schnee", u"K="}));
    EXPECT_EQ(s.steps[1].argument, u"  two blanks, a \"quote\" ");
    // A text that does not open with a quote is the rest of the line as written.
    EXPECT_EQ(s.steps[2].name, u"Odd Name");
    EXPECT_EQ(s.steps[2].payload, u"<a id=\"x\"/>  <b/>");
    EXPECT_EQ(s.steps[3].argument, u"");
    EXPECT_EQ(s.steps[4].argument, u"https://h/a b");
}

TEST(SessionReader, ReadsScriptedAnswers) {
    Session s = readOk(
        "answer Core LoadApplet Failure now\n"
        "answer-once HXContainer_BL OpenIDVJumpURL --static 4711\n"
        "answer --static Pellview_UI INIT --repeat 3 ab\n"
        "answer * * null\n"
        "answer CmdCtr * empty\n"
        "answer CmdCtr * \"empty\"\n"
        "answer Core LoadApplet default\n"
        "answer LocManager_CoreExt LocalizeData <<XML\n"
        "<localizedData>\n"
        "</localizedData>\n"
        "XML\n"
        "initialize\n");
    ASSERT_EQ(s.steps.size(), 9u);
    using K = AnswerRule::Kind;
    using M = AnswerRule::Memory;
    struct Case {
        const char16_t *peer;
        const char16_t *message;
        K kind;
        M memory;
        const char16_t *text;
        bool once;
    } cases[] = {
        {u"Core", u"LoadApplet", K::text, M::freed, u"Failure now", false},
        {u"HXContainer_BL", u"OpenIDVJumpURL", K::text, M::staticText, u"4711", true},
        {u"Pellview_UI", u"INIT", K::text, M::staticText, u"ababab", false},
        {u"*", u"*", K::null, M::freed, u"", false},
        {u"CmdCtr", u"*", K::text, M::freed, u"", false},
        {u"CmdCtr", u"*", K::text, M::freed, u"empty", false},
        {u"Core", u"LoadApplet", K::peerDefault, M::freed, u"", false},
        {u"LocManager_CoreExt", u"LocalizeData", K::text, M::freed, u"<localizedData>\n</localizedData>", false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Step &step = s.steps[i];
        const Case &c = cases[i];
        ASSERT_EQ(step.kind, Step::Kind::answer) << i;
        EXPECT_EQ(step.answer.peer, c.peer) << i;
        EXPECT_EQ(step.answer.message, c.message) << i;
        EXPECT_EQ(step.answer.kind, c.kind) << i;
        EXPECT_EQ(step.answer.memory, c.memory) << i;
        EXPECT_EQ(step.answer.text, c.text) << i;
        EXPECT_EQ(step.answer.once, c.once) << i;
    }
    EXPECT_EQ(s.steps[7].answer.location, "s.session:8");
    EXPECT_EQ(s.steps[7].lastLine, 11);
    EXPECT_EQ(s.lines.size(), 12u);
    EXPECT_EQ(s.lines[8], "<localizedData>");
}

TEST(SessionReader, ReadsTheExactExpectationsOfARecord) {
    Session s = readOk(
        "initialize\n"
        "expect sent-at 2 HXContainer_BL getIDVClientID \"\"\n"
        "expect log-at 1 30 \"Initialize called: *\"\n"
        "expect log-times 0 * *\n");
    const auto &e = s.steps.at(0).expectations;
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].kind, Expectation::Kind::sentAt);
    EXPECT_EQ(e[0].number, 2);
    EXPECT_EQ(e[0].arguments, (std::vector<std::u16string>{u"HXContainer_BL", u"getIDVClientID", u""}));
    EXPECT_EQ(e[1].kind, Expectation::Kind::logAt);
    EXPECT_EQ(e[1].number, 1);
    EXPECT_EQ(e[1].level, 30);
    EXPECT_EQ(e[2].kind, Expectation::Kind::logTimes);
    EXPECT_EQ(e[2].number, 0);
    EXPECT_EQ(e[2].level, -1);
}

TEST(SessionReader, TheDefaultSessionIsAValidSession) {
    Session s = readOk(defaultSessionText());
    EXPECT_EQ(s.steps.front().kind, Step::Kind::initialize);
    EXPECT_EQ(s.steps.back().kind, Step::Kind::finalize);
}

}  // namespace
}  // namespace pellar::host
