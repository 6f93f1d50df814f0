#include "DefaultSession.h"
#include "SessionReader.h"

#include <gtest/gtest.h>

#include <fstream>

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
    Session s = readOk("# comment\n"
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
    EXPECT_EQ(log.number, -1);
    EXPECT_EQ(log.arguments.at(0), u"say \"hi\" \\ there");
}

TEST(SessionReader, ReadsAPayloadOfSeveralLines) {
    Session s = readOk("message UserContextData <<END\r\n"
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
        {"initialize\nexpect answer \"a\"b\n", "s.session:2: blank expected after a quoted argument"},
        {"set localee de_DE\n", "s.session:1: unknown setting 'localee'"},
        {"set jump-code sixty\n", "s.session:1: jump-code takes a number, not 'sixty'"},
        {"set locale\n", "s.session:1: usage: set NAME VALUE"},
        {"set locale \"\"\n", "s.session:1: locale cannot be empty"},
        {"context maybe\n", "s.session:1: context is enabled, disabled or absent, not 'maybe'"},
        {"context enabled now\n", "s.session:1: 'now' after the context: only 'direct' may follow"},
        {"initialize now\n", "s.session:1: initialize takes no arguments"},
        {"message\n", "s.session:1: usage: message NAME PAYLOAD... or message NAME <<END"},
        {"ui\n", "s.session:1: usage: ui ACTION"},
        {"initialize\nmessage Init <<EOF\n<data/>\n", "s.session:2: no line 'EOF' ends the payload that starts here"},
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
    auto dir = std::filesystem::temp_directory_path() / "pellview-session-test";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "a.session", std::ios::binary) << "initialize\n";
    std::vector<std::string> errors;
    auto s = SessionReader::readFile(dir / "a.session", errors);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->name, "a.session");
    EXPECT_EQ(std::filesystem::path(s->baseDirectory), dir);
    EXPECT_FALSE(SessionReader::readFile(dir / "missing.session", errors));
    EXPECT_NE(errors.back().find("missing.session: cannot be read"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(SessionReader, TheDefaultSessionIsAValidSession) {
    Session s = readOk(defaultSessionText());
    EXPECT_EQ(s.steps.front().kind, Step::Kind::initialize);
    EXPECT_EQ(s.steps.back().kind, Step::Kind::finalize);
}

} // namespace
} // namespace pellar::host
