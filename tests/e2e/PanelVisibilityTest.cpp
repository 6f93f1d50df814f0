/*
 * Checks how feature answers control the panel's visibility. The applet remembers the last state
 * it was told and, while the UI is up, also sends ShowPanel or HidePanel for each matching entry.
 * Init brings the UI up and reports the remembered state, and SigningOut ends that phase and
 * resets the state to disabled. Each test runs once per message name, on an applet that has been
 * started but not yet brought up.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "RecordTexts.h"

namespace pellar::test {
namespace {

// Both the host's message and the command center's broadcast reach the same handler.
class PanelVisibilityTest : public PanelTest, public ::testing::WithParamInterface<const char16_t *> {
protected:
    // This override hides the base's SetUp(), so the base has to be called explicitly, and before
    // start() launches the applet. If the launch fails there, GoogleTest skips the test body.
    void SetUp() override {
        PanelTest::SetUp();
        start();
    }

    std::u16string tellFeature(const std::u16string &entries) { return process(GetParam(), userContext(entries)).text; }

    std::u16string tellPanelState(const char16_t *state) { return tellFeature(featureEntry(panelFeature, state)); }

    // What the next INIT reports, without leaving a trace in the records.
    std::u16string reportedState() { return elementText(bringUp(), u"isPellviewEnabled").value_or(u""); }
};

INSTANTIATE_TEST_SUITE_P(BothNames, PanelVisibilityTest,
                         ::testing::Values(u"UserContextData", u"zhdc.app.UserContextData"),
                         [](const ::testing::TestParamInfo<const char16_t *> &name) {
                             // The result becomes part of the test's name, where GoogleTest
                             // accepts no dots, so the broadcast's name cannot be used itself. The
                             // parameter is a pointer; wrapping it in a string compares the
                             // characters instead of the addresses.
                             return std::u16string(name.param) == u"UserContextData" ? std::string("host")
                                                                                     : std::string("broadcast");
                         });

TEST_P(PanelVisibilityTest, BeforeTheUIIsUpTheStateIsOnlyRemembered) {
    EXPECT_EQ(tellPanelState(u"true"), u"Success");
    EXPECT_TRUE(host.sent().empty());
    // Reading the state is not neutral: reportedState() runs a full Init, so the UI is up from
    // here on.
    EXPECT_EQ(reportedState(), u"true");

    host.clear();
    // Ends the phase that reportedState() began, so that the next two answers are again only
    // remembered. The later one wins, and "false" is reported.
    process(u"SigningOut");
    EXPECT_EQ(tellPanelState(u"true"), u"Success");
    EXPECT_EQ(tellPanelState(u"false"), u"Success");
    EXPECT_TRUE(host.sent().empty());
    EXPECT_EQ(reportedState(), u"false");
}

TEST_P(PanelVisibilityTest, OnceTheUIIsUpEachMatchingEntryShowsOrHides) {
    bringUp();
    EXPECT_EQ(tellPanelState(u"true"), u"Success");
    EXPECT_EQ(tellPanelState(u"false"), u"Success");
    EXPECT_EQ(tellPanelState(u"false"), u"Success");  // sent again, although nothing changed

    EXPECT_EQ(sentNames(), (std::vector<std::u16string>{u"ShowPanel", u"HidePanel", u"HidePanel"}));
    for (const SentMessage &message : host.sent()) {
        EXPECT_TRUE(hasTexts(message, {{"receiverKind", u"Applet"},
                                       {"receiverAppletID", u"Pellview_UI"},
                                       {"receiverAppletVersion", u"1.0"},
                                       {"senderAppletID", u"PellarAppBL"},
                                       {"payload", u"<data/>"}}));
        EXPECT_EQ(message.async, 0);
    }
}

TEST_P(PanelVisibilityTest, OnlyTheExactTextFalseHides) {
    bringUp();
    // A missing attribute, an empty one, another case and another word all count as visible, so
    // the four calls give four ShowPanel.
    tellPanelState(nullptr);
    tellPanelState(u"");
    tellPanelState(u"FALSE");
    tellPanelState(u"no");
    EXPECT_EQ(sentNames(), (std::vector<std::u16string>{u"ShowPanel", u"ShowPanel", u"ShowPanel", u"ShowPanel"}));
}

TEST_P(PanelVisibilityTest, TheLastOfSeveralMatchingEntriesDecides) {
    bringUp();
    EXPECT_EQ(tellFeature(featureEntry(u"other.feature", u"false") + featureEntry(panelFeature, u"false") +
                          featureEntry(panelFeature, u"true")),
              u"Success");
    // Entries are handled one by one in document order: other.feature sends nothing, "false" sends
    // HidePanel, then "true" sends ShowPanel and is the state that remains.
    EXPECT_EQ(sentNames(), (std::vector<std::u16string>{u"HidePanel", u"ShowPanel"}));
    EXPECT_EQ(reportedState(), u"true");
}

TEST_P(PanelVisibilityTest, OtherEntriesAndMisplacedEntriesAreIgnored) {
    // Starting from "true" with the UI up makes a wrongly accepted entry visible twice, as a
    // HidePanel and as a reported "false".
    tellPanelState(u"true");
    bringUp();
    // In turn: an id in another case, an id with a trailing space, no id, an entry outside any
    // feature-response, an entry that is not its direct child, and no entry.
    const std::u16string ignored[] = {
        userContext(featureEntry(u"com.zorvex.oobe.zhd.v1.PellarPanelVisible", u"false")),
        userContext(featureEntry(panelFeature + u" ", u"false")),
        userContext(u"<feature-entry state=\"false\"/>"),
        u"<user-context>" + featureEntry(panelFeature, u"false") + u"</user-context>",
        u"<feature-response><group>" + featureEntry(panelFeature, u"false") + u"</group></feature-response>",
        u"<user-context/>",
    };
    for (const std::u16string &payload : ignored) {
        EXPECT_EQ(process(GetParam(), payload).text, u"Success") << kit::toUtf8(payload);
    }
    // Has to come before reportedState(), which clears the records.
    EXPECT_TRUE(host.sent().empty());
    EXPECT_EQ(reportedState(), u"true");

    // A feature-response at any depth counts.
    EXPECT_EQ(process(GetParam(), u"<a><b><feature-response>" + featureEntry(panelFeature, u"false") +
                                      u"</feature-response></b></a>")
                  .text,
              u"Success");
    EXPECT_EQ(sentNames(), (std::vector<std::u16string>{u"HidePanel"}));
}

TEST_P(PanelVisibilityTest, APayloadThatIsNotXmlFailsAndChangesNothing) {
    tellPanelState(u"true");
    bringUp();
    // The last payload names the right element but never closes it, so it is not XML either. The
    // remembered "true" must survive all three.
    for (const std::u16string payload : {u"", u"feature-entry state=false", u"<feature-response>"}) {
        EXPECT_EQ(process(GetParam(), payload).text, u"Failure");
    }
    EXPECT_TRUE(host.sent().empty());
    EXPECT_EQ(reportedState(), u"true");
}

TEST_P(PanelVisibilityTest, AfterSigningOutNothingIsSentUntilTheNextInit) {
    bringUp();
    EXPECT_EQ(process(u"SigningOut").text, u"Success");
    EXPECT_EQ(tellPanelState(u"true"), u"Success");
    EXPECT_TRUE(host.sent().empty());

    // Shows that the answer given after signing out was remembered, and at the same time brings
    // the UI up again, so the next answer is sent at once.
    EXPECT_EQ(reportedState(), u"true");
    tellPanelState(u"false");
    EXPECT_EQ(sentNames(), (std::vector<std::u16string>{u"HidePanel"}));
}

TEST_P(PanelVisibilityTest, SigningOutReportsThePanelDisabled) {
    tellPanelState(u"true");
    bringUp();
    // The state was "true" up to here, so the "false" reported next can only come from signing
    // out.
    process(u"SigningOut");
    EXPECT_EQ(reportedState(), u"false");
}

}  // namespace
}  // namespace pellar::test
