#include <gtest/gtest.h>

#include "run/ScriptedAnswers.h"

namespace pellar::host {
namespace {

AnswerRule rule(const char16_t *peer, const char16_t *message, const char16_t *text, bool once = false,
                AnswerRule::Kind kind = AnswerRule::Kind::text) {
    AnswerRule r;
    r.peer = peer;
    r.message = message;
    r.text = text;
    r.once = once;
    r.kind = kind;
    r.location = "s:" + std::to_string(std::u16string(text).size());
    return r;
}

HostMessage to(const char16_t *kind, const char16_t *applet, const char16_t *name) {
    HostMessage m;
    m.receiverKind = kind;
    m.receiverAppletID = applet;
    m.messageName = name;
    return m;
}

std::u16string answered(ScriptedAnswers &answers, const HostMessage &m) {
    const AnswerRule *r = answers.take(m);
    return r == nullptr ? u"(peer)" : r->kind == AnswerRule::Kind::null ? u"(null)" : r->text;
}

TEST(ScriptedAnswers, OnceRulesComeFirstInTheirOrderThenTheLatestStandingRule) {
    ScriptedAnswers answers;
    const HostMessage jump = to(u"Applet", u"HXContainer_BL", u"OpenIDVJumpURL");
    const HostMessage core = to(u"Core", u"Pellview_UI", u"LoadApplet");
    EXPECT_EQ(answered(answers, jump), u"(peer)");
    answers.add(rule(u"HXContainer_BL", u"*", u"66"));
    answers.add(rule(u"HXContainer_BL", u"OpenIDVJumpURL", u"1", true));
    answers.add(rule(u"Applet", u"Open*", u"22", true));
    answers.add(rule(u"Core", u"LoadApplet", u"", false, AnswerRule::Kind::null));
    EXPECT_EQ(answered(answers, jump), u"1");
    EXPECT_EQ(answered(answers, jump), u"22");  // by receiver kind
    EXPECT_EQ(answered(answers, jump), u"66");
    EXPECT_EQ(answered(answers, jump), u"66");
    // The receiver may be named by applet or by kind, as in "expect sent".
    EXPECT_EQ(answered(answers, core), u"(null)");
    EXPECT_EQ(answered(answers, to(u"Core", u"", u"GetAppletRelation")), u"(peer)");
    answers.add(rule(u"HXContainer_BL", u"OpenIDVJumpURL", u"", true, AnswerRule::Kind::peerDefault));
    EXPECT_EQ(answered(answers, jump), u"(peer)");
    EXPECT_EQ(answered(answers, jump), u"66");
    answers.add(rule(u"HXContainer_BL", u"OpenIDVJumpURL", u"", false, AnswerRule::Kind::peerDefault));
    EXPECT_EQ(answered(answers, jump), u"(peer)");
    EXPECT_EQ(answered(answers, to(u"Applet", u"HXContainer_BL", u"ShowAlert")), u"66");
}

TEST(ScriptedAnswers, NamesTheAnswersThatWereNeverGiven) {
    ScriptedAnswers answers;
    answers.add(rule(u"Core", u"LoadApplet", u"a"));                                    // s:1, used
    answers.add(rule(u"Core", u"Nothing", u"bb"));                                      // s:2, never
    answers.add(rule(u"Core", u"Nothing", u"ccc", true));                               // s:3, never
    answers.add(rule(u"Core", u"Nothing", u"", false, AnswerRule::Kind::peerDefault));  // no answer
    answers.take(to(u"Core", u"", u"LoadApplet"));
    EXPECT_EQ(answers.unused(), (std::vector<std::string>{"s:2", "s:3"}));
}

}  // namespace
}  // namespace pellar::host
