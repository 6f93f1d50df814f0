/*
 * Checks what a launch sends and how the applet answers the messages it receives. initialize()
 * sends three messages in a fixed order; tests about the launch read them directly, while the
 * others call start(), which clears them. After that, process() delivers a name and a payload, and
 * the tests compare the answer, the messages sent and the panel's log lines. Neither unreadable
 * launch arguments nor a call of finalize() keeps the applet from answering.
 */
#include <string>

#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "RecordTexts.h"

namespace pellar::test {
namespace {

using PanelLaunchTest = PanelTest;

TEST_F(PanelLaunchTest, SubscribesAsksForTheClientIDAndTheLocale) {
    // Calls initialize() itself, since start() would clear the very messages examined here.
    ASSERT_EQ(initialize(launchArguments(u"PellarAppBL", u"2.0", u"inst-1", panelDirectory)), 0);

    ASSERT_EQ(sentNames(),
              (std::vector<std::u16string>{u"ZHDC.CmdCntr.registerMsg", u"getIDVClientID", u"GetLocaleForApplet"}));
    const SentMessage &registration = host.sent()[0];
    EXPECT_TRUE(hasTexts(registration, {{"receiverKind", u"CmdCtr"},
                                        {"receiverAppletID", u""},
                                        {"receiverAppletVersion", u""},
                                        {"receiverAppletInstanceID", u""},
                                        {"senderAppletID", u"PellarAppBL"},
                                        {"senderAppletVersion", u"2.0"},
                                        {"senderAppletInstanceID", u"inst-1"}}));
    EXPECT_EQ(registration.async, 1);
    // The gap is part of the expected payload, so the comparison is exact down to the tabs. With
    // 20 characters per gap the length is 10 + 20 + 43 + 20 + 11 = 104.
    const std::u16string gap = std::u16string(19, u'\t') + u" ";
    EXPECT_EQ(registration.payload,
              u"<msgTypes>" + gap + u"<msgType>zhdc.app.UserContextData</msgType>" + gap + u"</msgTypes>");
    EXPECT_EQ(registration.payload.size(), 104u);

    const SentMessage &clientID = host.sent()[1];
    EXPECT_TRUE(hasTexts(clientID, {{"receiverKind", u"Applet"},
                                    {"receiverAppletID", u"HXContainer_BL"},
                                    {"receiverAppletVersion", u"1.0"},
                                    {"senderAppletID", u"PellarAppBL"},
                                    {"payload", u""}}));
    EXPECT_EQ(clientID.async, 0);

    EXPECT_EQ(host.sent()[2].receiverAppletID, u"LocManager_CoreExt");
}

TEST_F(PanelLaunchTest, EachLaunchRunsTheSetUpAgain) {
    start();
    // No finalize() comes between the two launches. The registration now carries "inst-2", so the
    // arguments of the later launch replace those of the earlier one.
    ASSERT_EQ(initialize(launchArguments(u"PellarAppBL", u"2.0", u"inst-2", panelDirectory)), 0);
    EXPECT_EQ(sentNames(),
              (std::vector<std::u16string>{u"ZHDC.CmdCntr.registerMsg", u"getIDVClientID", u"GetLocaleForApplet"}));
    EXPECT_EQ(host.sent()[0].senderAppletInstanceID, u"inst-2");
}

TEST_F(PanelLaunchTest, UnreadableLaunchTextStillRunsTheSetUp) {
    // Text that cannot be read as launch arguments still gives 0 and the same three messages, and
    // the applet serves calls afterwards.
    ASSERT_EQ(initialize(u"not a launch text"), 0);
    EXPECT_EQ(sentNames(),
              (std::vector<std::u16string>{u"ZHDC.CmdCntr.registerMsg", u"getIDVClientID", u"GetLocaleForApplet"}));
    EXPECT_EQ(process(u"OnUIQuit").text, u"0");
}

struct InboundCase {
    std::u16string name;
    std::u16string payload;
    std::u16string answer;
};

TEST_F(PanelLaunchTest, EveryInboundNameReachesItsHandlerAlsoAfterFinalize) {
    start();
    const InboundCase rows[] = {
        {u"Init", u"<init/>", u"Success"},
        {u"ShowView", u"<view/>", u"Success"},
        {u"OnUIQuit", u"", u"0"},
        {u"UserContextData", u"<context/>", u"Success"},
        {u"zhdc.app.UserContextData", u"<context/>", u"Success"},
        {u"SigningOut", u"", u"Success"},
        {u"DumpUILogs", u"<xmldata><logInfo>ui text</logInfo></xmldata>", u""},
    };
    // The same rows run once before and once after finalize(), which must not stop the dispatch.
    // Nothing is cleared between the passes, so the log checks below cover both.
    for (const bool finalized : {false, true}) {
        if (finalized) {
            EXPECT_EQ(finalize(u"unloading"), 1);
        }
        for (const InboundCase &row : rows) {
            EXPECT_EQ(process(row.name, row.payload).text, row.answer) << kit::toUtf8(row.name);
        }
        // Its own handler answers in its own terms; only whether it was reached counts here.
        const std::u16string fromUI = process(u"HandleMessageFromUI", u"<data/>").text;
        EXPECT_TRUE(fromUI == u"Success" || fromUI == u"Failure") << kit::toUtf8(fromUI);
    }
    // Looks at the lines of all modules, not only the panel's, and at the format rather than the
    // text, since the name of a missing handler would be reported there.
    for (const LogLine &line : host.logs()) {
        EXPECT_NE(line.format, u"MethodNotFound") << kit::toUtf8(line.text);
    }
    std::size_t forwarded = 0;
    for (const LogLine &line : panelLines()) {
        // The conditional applies to the whole "and" expression, so a line counts only if both
        // level and text match. One such row in each of two passes gives 2.
        forwarded += line.level == 50 && line.text == u"ui text" ? 1 : 0;
    }
    EXPECT_EQ(forwarded, 2u);  // one forwarded UI line per "DumpUILogs"
}

TEST_F(PanelLaunchTest, ShowViewAnswersWhetherThePayloadIsXml) {
    start();
    // Only well-formedness decides. "<open>" looks like markup but is never closed, so it fails
    // like plain words, while "<e/>" passes although it names no view.
    const std::pair<std::u16string, std::u16string> rows[] = {
        {u"", u"<error/>"},
        {u"plain words", u"<error/>"},
        {u"<open>", u"<error/>"},
        {u"<e/>", u"Success"},
        {u"<view><tab name=\"x\">text</tab></view>", u"Success"},
    };
    for (const auto &[payload, answer] : rows) {
        EXPECT_EQ(process(u"ShowView", payload).text, answer) << kit::toUtf8(payload);
    }
    // Checked once after the loop: with no clear in between, this covers all five payloads.
    EXPECT_TRUE(host.sent().empty());
    EXPECT_TRUE(panelLines().empty());
}

TEST_F(PanelLaunchTest, OnUIQuitAnswersZeroAndDoesNothingElse) {
    start();
    // Unlike ShowView, the answer does not depend on the payload: even the cut-off "<broken" gives
    // "0".
    for (const std::u16string payload : {u"", u"<quit/>", u"<broken"}) {
        EXPECT_EQ(process(u"OnUIQuit", payload).text, u"0");
    }
    EXPECT_TRUE(host.sent().empty());
    EXPECT_TRUE(panelLines().empty());
}

TEST_F(PanelLaunchTest, SigningOutWritesOneProgressLine) {
    start();
    EXPECT_EQ(process(u"SigningOut", u"<anything/>").text, u"Success");
    const std::vector<LogLine> lines = panelLines();
    // Has to stop the test when no line was written, because lines[0] is read next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, PELLARAPPBL_LOG_PROGRESS);
    EXPECT_EQ(lines[0].text, u"Inside SigningOut");
    EXPECT_TRUE(lines[0].text1.empty());
    EXPECT_TRUE(lines[0].text2.empty());
    EXPECT_TRUE(host.sent().empty());
}

}  // namespace
}  // namespace pellar::test
