#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "LaunchArguments.h"
#include "RecordTexts.h"
#include "XPathText.h"
#include "clients/LocalizationClient.h"
#include "messaging/ProcessMessageManager.h"

namespace pellar {
namespace {

using test::Answer;
using test::SentMessage;
using test::textAt;

class LocaleQueryTest : public ::testing::Test {
protected:
    void launch(const std::u16string &appletDIR) {
        manager.launch(test::launchArguments(u"PellarAppBL", u"2.0", u"instance-1", appletDIR), &host.callbacks());
    }

    void answerLocale(Answer answer) { host.answer(u"LocManager_CoreExt", u"GetLocaleForApplet", std::move(answer)); }

    test::FakeHost host;
    ProcessMessageManager manager;
    std::u16string locale = u"stale";
};

TEST_F(LocaleQueryTest, SendsTheFixedQueryAndKeepsTheAnswerUnchanged) {
    launch(u"C:\\Apps\\Pellview");
    answerLocale(Answer::of(u" fr_FR"));

    locale = fetchLocale(manager);

    EXPECT_EQ(locale, u" fr_FR");
    ASSERT_EQ(host.sent().size(), 1u);
    const SentMessage &query = host.sent().front();
    // Handed to the host as built: no sender is filled in (the last three).
    EXPECT_TRUE(test::hasTexts(query, {{"receiverKind", u"Applet"},
                                       {"receiverAppletID", u"LocManager_CoreExt"},
                                       {"receiverAppletVersion", u"1.0"},
                                       {"receiverAppletInstanceID", u""},
                                       {"messageName", u"GetLocaleForApplet"},
                                       {"senderAppletID", u""},
                                       {"senderAppletVersion", u""},
                                       {"senderAppletInstanceID", u""}}));
    EXPECT_EQ(query.async, 0);
    EXPECT_EQ(textAt(query.payload, u"/localize/appletID"), u"Pellview_BL");
    EXPECT_EQ(textAt(query.payload, u"/localize/appletVersion"), u"1.0");
    EXPECT_EQ(textAt(query.payload, u"/localize/path"), u"C:\\Apps\\Pellview\\resource\\Dictionary");
}

TEST_F(LocaleQueryTest, JoinsThePathAsPlainTextSoATrailingBackslashDoubles) {
    launch(u"C:\\Apps\\Pellview\\");
    locale = fetchLocale(manager);
    ASSERT_EQ(host.sent().size(), 1u);
    EXPECT_EQ(textAt(host.sent().front().payload, u"/localize/path"), u"C:\\Apps\\Pellview\\\\resource\\Dictionary");
}

TEST_F(LocaleQueryTest, FallsBackToEnglishWithoutAnAnswer) {
    launch(u"C:\\Apps\\Pellview");
    for (const Answer &answer : {Answer::of(u""), Answer::none(), Answer::unfreed(u"")}) {
        locale = u"de_DE";
        answerLocale(answer);
        locale = fetchLocale(manager);
        EXPECT_EQ(locale, u"en_US");
    }
}

}  // namespace
}  // namespace pellar
