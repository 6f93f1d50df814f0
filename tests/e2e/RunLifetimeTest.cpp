// What one run keeps, from loading the library to unloading it: a second initialize
// after finalize takes the new launch identity, client ID and locale, but the texts
// the localization extension gave, the key prefix, the local configuration and the
// panel's state stay from the first start.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PanelTestSupport.h"
#include "UiActionTestSupport.h"

namespace pellar::test {
namespace {

using Names = std::vector<std::u16string>;

class RunLifetimeTest : public UiActionTest {
protected:
    std::vector<std::u16string> lookedUpKeys() const {
        std::vector<std::u16string> keys;
        for (const SentMessage &lookup : host.sentNamed(u"LocalizeData")) {
            keys.push_back(elementText(lookup.payload, u"data").value_or(u"?"));
        }
        return keys;
    }
};

TEST_F(RunLifetimeTest, ASecondStartTakesTheNewIdentityAndKeepsWhatTheRunLearnt) {
    host.answer(u"LocManager_CoreExt", u"LocalizeData",
                Answer::of(u"<localizedData><data>first start's text</data></localizedData>"));
    configureLocal("<string name=\"LearnMoreUrl\">https://pellar.zorvex.example/learn</string>");
    ASSERT_EQ(initialize(launchArguments(u"Pellview_BL", u"1.0", u"inst-1", u"C:\\Zorvex\\Pellview")), 0);
    ASSERT_EQ(process(u"UserContextData", userContext(featureEntry(panelFeature, u"true"))).text, u"Success");
    ASSERT_EQ(process(u"Init", u"<init/>").text, u"Success");
    ASSERT_EQ(fromUI(learnMore()).text, u"Success");
    ASSERT_EQ(finalize(u"bye"), 1);

    host.answer(u"HXContainer_BL", u"getIDVClientID", Answer::of(u"X2"));
    host.answer(u"LocManager_CoreExt", u"GetLocaleForApplet", Answer::of(u"de_DE"));
    host.answer(u"LocManager_CoreExt", u"LocalizeData",
                Answer::of(u"<localizedData><data>https://second.test/start</data></localizedData>"));
    ASSERT_EQ(initialize(launchArguments(u"Stock_BL", u"2.0", u"inst-2", u"D:\\Zorvex\\Stock")), 0);
    host.clear();

    // The UI still counts as up and the panel as enabled: a user context is told at once.
    ASSERT_EQ(process(u"UserContextData", userContext(featureEntry(panelFeature, u"true"))).text, u"Success");
    EXPECT_EQ(sentNames(), Names{u"ShowPanel"});
    host.clear();

    // The display texts come from the cache: nothing is asked for again.
    ASSERT_EQ(process(u"Init", u"<init/>").text, u"Success");
    EXPECT_EQ(sentNames(), (Names{u"LoadApplet", u"INIT"}));
    const SentMessage init = host.sentNamed(u"INIT").at(0);
    EXPECT_EQ(init.senderAppletID, u"Stock_BL");
    EXPECT_EQ(elementText(init.payload, u"tabDisplayName"), u"first start's text");
    EXPECT_EQ(elementText(init.payload, u"isPellviewEnabled"), u"true");
    host.clear();

    // The configuration is not asked for again; the address it gave stays.
    ASSERT_EQ(fromUI(learnMore()).text, u"Success");
    EXPECT_EQ(sentNames(), (Names{u"OpenIDVJumpURL", u"zhdc.analytics.ets.sendEvent"}));
    EXPECT_EQ(jumpAddress(), u"https://pellar.zorvex.example/learn?sso_inbound=1");
    host.clear();

    // A key not asked for yet keeps the first start's prefix; the request names the
    // new identity and the dictionary of the new folder; the address the new client ID
    // and locale.
    ASSERT_EQ(fromUI(search(u"cats")).text, u"Success");
    EXPECT_EQ(lookedUpKeys(), Names{u"$$$/ZHDC/Pellview/SearchUrl"});
    const SentMessage lookup = host.sentNamed(u"LocalizeData").at(0);
    EXPECT_EQ(elementText(lookup.payload, u"appletID"), u"Stock_BL");
    EXPECT_EQ(elementText(lookup.payload, u"path"), u"D:\\Zorvex\\Stock\\resource\\Dictionary");
    EXPECT_EQ(jumpAddress(), u"https://second.test/start?k=cats&sso_inbound=1&locale=de-DE&x-product=X2");
}

}  // namespace
}  // namespace pellar::test
