/*
 * Checks that what was observed in a run turns into expectation lines that hold for that same run.
 * Sessions come from inline text through a small parsing helper, so the tests work on what the
 * reader really yields. One test takes single texts, compares the pattern made for each and runs
 * it back through the matcher. The other hands steps and their observations to a recorder in
 * session order, compares the text it produces and parses that text again.
 */
#include <gtest/gtest.h>

#include "kit/Utf.h"
#include "record/SessionRecorder.h"
#include "session/ExpectationChecker.h"
#include "session/SessionReader.h"

namespace pellar::host {
namespace {

// Uses EXPECT, as ASSERT would need a function that returns void, and falls back to an empty
// Session so that a text without a result is not dereferenced.
Session read(std::string_view text) {
    std::vector<std::string> errors;
    auto session = SessionReader::read(text, "s.session", errors);
    EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors[0]);
    return session.value_or(Session{});
}

TEST(SessionRecorder, PatternsMatchExactlyTheirTextWithTheVolatilePartsStarred) {
    Session session = read("initialize\n");
    SessionRecorder recorder(session, {u"/home/me/examples", u""});
    struct Case {
        std::u16string text;
        const char *pattern;
    } cases[] = {
        {u"plain", "plain"},
        {u"a*b", "a\\*b"},
        {u"C:\\*", "C:\\\\*"},
        {u"<output>/home/me/examples/LocalConfig.xml</output>", "<output>*/LocalConfig.xml</output>"},
        {u"one\ntwo\r\n", "one*two**"},
        {u"C:\\\n", "C:*"},  // a backslash before a star would escape it
    };
    // Comparing the pattern alone would not show that it matches, so each one is also tried on its
    // source text. Every line-break character gets its own star: "one\ntwo\r\n" becomes one*two**.
    for (const auto &c : cases) {
        std::string p = recorder.pattern(c.text);
        EXPECT_EQ(p, c.pattern);
        EXPECT_TRUE(ExpectationChecker::matches(kit::toUtf16(p), c.text)) << p;
    }
    // The escaped star stands for itself; left unescaped, a*b would match aXb too.
    EXPECT_FALSE(ExpectationChecker::matches(kit::toUtf16(recorder.pattern(u"a*b")), u"aXb"));
}

TEST(SessionRecorder, ReplacesTheExpectationsAndKeepsCommandsAndComments) {
    Session session = read(
        "# a comment\n"
        "message Init <<END\n"
        "<data/>\n"
        "END\n"
        "expect answer Whatever\n"
        "answer Core LoadApplet \"x y\"\n"
        "finalize\n");
    SessionRecorder recorder(session, {});
    Observations observed;
    observed.answer = u"Success";
    HostMessage m;
    m.receiverKind = u"Core";
    m.messageName = u"LoadApplet";
    m.payload = u"<applet appletID=\"Pellview_UI\"/>";
    observed.sent.push_back({m, u"Success"});
    observed.logs.push_back({30, u"PellarAppBL", u"PELLAR_PANEL", u"UI Applet loaded"});
    UiAppletPeer ui;
    // The session has three steps, and the "answer" command is steps[1]. It is never reported to
    // the recorder, so the expected text has no expectations below it.
    recorder.afterStep(session.steps[0], observed, ui);
    // Starts afresh, or the message and log of the first step would count again; the finalize step
    // expects zero of both.
    observed = Observations{};
    observed.answer = u"1";
    recorder.afterStep(session.steps[2], observed, ui);
    std::string text = recorder.text("record.session");
    // Skips the first line of the recorded text and compares everything after it.
    EXPECT_EQ(text.substr(text.find('\n') + 1),
              "# a comment\n"
              "message Init <<END\n"
              "<data/>\n"
              "END\n"
              "expect answer Success\n"
              "expect sent-times 1 * *\n"
              "expect sent-at 1 Core LoadApplet \"<applet appletID=\\\"Pellview_UI\\\"/>\"\n"
              "expect log-times 1 * *\n"
              "expect log-at 1 30 \"UI Applet loaded\"\n"
              "expect panel not-loaded\n"
              "answer Core LoadApplet \"x y\"\n"
              "finalize\n"
              "expect answer 1\n"
              "expect sent-times 0 * *\n"
              "expect log-times 0 * *\n"
              "expect panel not-loaded\n");
    // What it wrote reads back as a session.
    EXPECT_EQ(read(text).steps.size(), 3u);
}

}  // namespace
}  // namespace pellar::host
