// The UI applet's actions other than a search, and the payloads the handler refuses,
// through the applet's exported functions.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "UiActionTestSupport.h"

namespace pellar::test {
namespace {

using Lines = std::vector<std::pair<int, std::u16string>>;
using Names = std::vector<std::u16string>;

// Uses the shared fixture unchanged, under a suite name of its own.
class UiActionE2ETest : public UiActionTest {};

// Learn-more takes nothing from the payload but the action's name: the switch, target and search
// text given here must leave no trace in the address or the event. Its address carries only
// sso_inbound, without the locale and client ID a search adds.
TEST_F(UiActionE2ETest, LearnMoreOpensTheDefaultPageAndIsAlwaysReported) {
    start();
    // the analytics switch belongs to searches only
    EXPECT_EQ(fromUI(learnMore(u"<shouldPellarHandleAnalytics>false</shouldPellarHandleAnalytics>"
                               u"<targetURL>https://ignored.test</targetURL><queryData>q</queryData>"))
                  .text,
              u"Success");
    EXPECT_EQ(sentNames(),
              (Names{u"GetLocalConfigXmlPath", u"LocalizeData", u"OpenIDVJumpURL", u"zhdc.analytics.ets.sendEvent"}));
    EXPECT_EQ(jumpAddress(), defaultLearnMoreUrl + u"?sso_inbound=1");
    const SentMessage jump = host.sentNamed(u"OpenIDVJumpURL").at(0);
    EXPECT_EQ(elementText(jump.payload, u"clientId"), u"ZorvexPellarClient1");
    EXPECT_EQ(elementText(jump.payload, u"responseType"), u"token");

    const SentMessage event = host.sentNamed(u"zhdc.analytics.ets.sendEvent").at(0);
    EXPECT_EQ(event.receiverAppletID, u"Analytics_CoreExt");
    EXPECT_EQ(elementText(event.payload, u"eventCode"), u"ZHDC_PELLAR_LEARNMORE");
    // The two checks do not collide: elementCount compares whole tag names, so eventParamData is
    // not counted as an eventParam.
    EXPECT_TRUE(elementText(event.payload, u"eventParamData").has_value());
    EXPECT_EQ(elementCount(event.payload, u"eventParam"), 0u);

    const SentMessage lookup = host.sentNamed(u"LocalizeData").at(0);
    EXPECT_EQ(elementText(lookup.payload, u"data"), u"$$$/ZHDC/Pellview/LearnMoreUrl");
    EXPECT_EQ(panelLines(), (Lines{{PELLARAPPBL_LOG_PROGRESS, u"Inside HandleMessagesFromUI"},
                                   {PELLARAPPBL_LOG_DETAILS, u"URL Opened successfully"}}));
}

// Both pages are configured in one file, so the test also shows that the entry is chosen by its
// name. A configured address makes the dictionary lookup unnecessary.
TEST_F(UiActionE2ETest, LearnMoreTakesTheConfiguredPage) {
    configureLocal(
        "<e name=\"LearnMoreUrl\">https://cfg.test/learn?from=panel&amp;v=2</e>"
        "<e name=\"SearchUrl\">https://cfg.test/s</e>");
    start();
    fromUI(learnMore());
    EXPECT_EQ(jumpAddress(), u"https://cfg.test/learn?from=panel&v=2?sso_inbound=1");
    EXPECT_TRUE(host.sentNamed(u"LocalizeData").empty());
}

TEST_F(UiActionE2ETest, LearnMoreActsOnTheCodesLikeASearch) {
    const struct {
        std::u16string answer;
        std::u16string reply;
        Names requests;
    } cases[] = {
        {u"66", u"Failure", {u"OpenIDVJumpURL", u"zhdc.analytics.ets.sendEvent", u"ShowAlert"}},
        {u"191", u"Failure", {u"OpenIDVJumpURL", u"zhdc.analytics.ets.sendEvent", u"ShowProxyDialog"}},
        {u"12", u"Success", {u"OpenIDVJumpURL", u"zhdc.analytics.ets.sendEvent"}},
        {u"", u"Failure", {u"OpenIDVJumpURL", u"zhdc.analytics.ets.sendEvent"}},
    };
    start();
    fromUI(learnMore());  // the configuration lookup of the first run is out of the way
    // The first learn-more also asked the dictionary, without getting a text. The lists expect no
    // LocalizeData, so that outcome must be remembered as well.
    for (const auto &c : cases) {
        host.answer(u"HXContainer_BL", u"OpenIDVJumpURL", Answer::of(c.answer));
        host.clear();
        EXPECT_EQ(fromUI(learnMore()).text, c.reply) << kit::toUtf8(c.answer);
        EXPECT_EQ(sentNames(), c.requests) << kit::toUtf8(c.answer);
    }
}

// Action names are matched exactly: OpenSearchURL differs by one capital and openLearnMore lacks
// its ending, so neither starts anything. An empty message element still counts as an action and
// is answered with Success, unlike a missing one.
TEST_F(UiActionE2ETest, OtherActionsAreAnsweredSuccessAndDoNothing) {
    start();
    for (const char16_t *action : {u"NoInternetScrimClick", u"OpenSearchURL", u"", u"openLearnMore"}) {
        host.clear();
        EXPECT_EQ(fromUI(u"<d><message>" + std::u16string(action) + u"</message><queryData>q</queryData></d>").text,
                  u"Success")
            << kit::toUtf8(action);
        EXPECT_TRUE(host.sent().empty()) << kit::toUtf8(action);
        EXPECT_EQ(panelLines(), (Lines{{PELLARAPPBL_LOG_PROGRESS, u"Inside HandleMessagesFromUI"}}))
            << kit::toUtf8(action);
    }
}

TEST_F(UiActionE2ETest, PayloadsWithoutAnActionFail) {
    start();
    // The third payload names a valid action but never closes its root element. It must be refused
    // as a whole, not acted on as far as it could be read.
    for (const char16_t *payload :
         {u"", u"not xml", u"<d><message>openSearchURL</message>", u"<d><queryData>q</queryData></d>"}) {
        host.clear();
        EXPECT_EQ(fromUI(payload).text, u"Failure") << kit::toUtf8(payload);
        EXPECT_TRUE(host.sent().empty()) << kit::toUtf8(payload);
        EXPECT_EQ(panelLines(), (Lines{{PELLARAPPBL_LOG_PROGRESS, u"Inside HandleMessagesFromUI"}}))
            << kit::toUtf8(payload);
    }
}

// Neither answer comes with a free function, so the caller has nothing to release, whether the
// action succeeded or failed.
TEST_F(UiActionE2ETest, AnswersAreStaticTexts) {
    start();
    const Reply success = fromUI(learnMore());
    EXPECT_EQ(success.text, u"Success");
    EXPECT_EQ(success.freeFunction, nullptr);
    const Reply failure = fromUI(u"<d/>");
    EXPECT_EQ(failure.text, u"Failure");
    EXPECT_EQ(failure.freeFunction, nullptr);
}

// Finalize does not end the service: a later action still sends its jump and its event without a
// new initialize. The target address keeps the lookups for the default page out of the expected
// names.
TEST_F(UiActionE2ETest, ActionsAreServedAfterFinalize) {
    start();
    EXPECT_EQ(finalize(u"bye"), 1);
    host.clear();
    EXPECT_EQ(fromUI(search(u"cats", u"<targetURL>https://t.test/</targetURL>")).text, u"Success");
    EXPECT_EQ(sentNames(), (Names{u"OpenIDVJumpURL", u"zhdc.analytics.ets.sendEvent"}));
}

}  // namespace
}  // namespace pellar::test
