#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "LaunchArguments.h"
#include "RecordTexts.h"
#include "XPathText.h"
#include "clients/LocalizationClient.h"
#include "kit/Utf.h"
#include "messaging/ProcessMessageManager.h"
#include "xml/XMLParser.h"

namespace pellar {
namespace {

using test::Answer;
using test::SentMessage;
using test::textAt;

// The answer of an extension that has a text for the key.
std::u16string localizedAnswer(const std::u16string &text) {
    XMLParser builder;
    builder.initWithXMLString(u"<localizedData></localizedData>");
    XmlElement root;
    builder.getRootNode(root);
    builder.addChildToNode(u"data", text, root);
    std::u16string answer;
    builder.getXMLString(answer);
    return answer;
}

class LocalizationClientTest : public ::testing::Test {
protected:
    void SetUp() override { launch(u"C:\\Apps\\Pellview"); }

    void launch(const std::u16string &appletDIR) {
        manager.launch(test::launchArguments(u"PellarAppBL", u"2.0", u"instance-1", appletDIR), &host.callbacks());
    }

    // An extension that knows these texts by full key and has none for other keys.
    void extensionKnows(std::map<std::u16string, std::u16string> texts) {
        host.respond(u"LocManager_CoreExt", u"LocalizeData", [texts = std::move(texts)](const SentMessage &request) {
            const auto found = texts.find(textAt(request.payload, u"//localizeData/data").value_or(u""));
            return Answer::of(found == texts.end() ? u"<localizedData/>" : localizedAnswer(found->second));
        });
    }

    std::vector<SentMessage> lookups() const { return host.sentNamed(u"LocalizeData"); }

    test::FakeHost host;
    ProcessMessageManager manager;
    LocalizationClient client{&manager};
};

TEST_F(LocalizationClientTest, AsksTheExtensionOnceAndAnswersRepeatsFromTheCache) {
    extensionKnows({{u"$$$/ZHDC/Pellview/TabName", u"Bildarchiv"}});
    const std::u16string keyText = u"$$$/ZHDC/Pellview/TabName=Pellar";

    const std::u16string &first = client.localize(keyText);
    EXPECT_EQ(first, u"Bildarchiv");
    const std::u16string &second = client.localize(keyText);
    EXPECT_EQ(&second, &first);

    ASSERT_EQ(host.sent().size(), 1u);
    const SentMessage &request = host.sent().front();
    EXPECT_TRUE(test::hasTexts(request, {{"receiverKind", u"Applet"},
                                         {"receiverAppletID", u"LocManager_CoreExt"},
                                         {"receiverAppletVersion", u"1.0"},
                                         {"messageName", u"LocalizeData"},
                                         {"senderAppletID", u"PellarAppBL"},
                                         {"senderAppletVersion", u"2.0"},
                                         {"senderAppletInstanceID", u"instance-1"}}));
    EXPECT_EQ(request.async, 0);

    const std::u16string &payload = request.payload;
    EXPECT_EQ(textAt(payload, u"/localize/appletID"), u"PellarAppBL");
    EXPECT_EQ(textAt(payload, u"/localize/appletVersion"), u"2.0");
    EXPECT_EQ(textAt(payload, u"/localize/path"), u"C:\\Apps\\Pellview\\resource\\Dictionary");
    EXPECT_EQ(textAt(payload, u"/localize/localizeData/data"), u"$$$/ZHDC/Pellview/TabName");
    const auto appletID = payload.find(u"<appletID>");
    const auto appletVersion = payload.find(u"<appletVersion>");
    const auto path = payload.find(u"<path>");
    const auto localizeData = payload.find(u"<localizeData>");
    ASSERT_NE(localizeData, std::u16string::npos);
    EXPECT_LT(appletID, appletVersion);
    EXPECT_LT(appletVersion, path);
    EXPECT_LT(path, localizeData);
}

struct SpecificationCase {
    std::u16string keyText;
    std::u16string expected;
    std::u16string requestedKey;  // empty: nothing may be sent
    std::u16string cachedKey;     // empty: nothing may be cached
};

TEST_F(LocalizationClientTest, SplitsKeySpecificationsAndFallsBackToTheDefaultText) {
    const SpecificationCase rows[] = {
        {u"", u"", u"", u""},
        {u"$$$/ZHDC/Pellview/TabName=Pellar", u"Pellar", u"$$$/ZHDC/Pellview/TabName", u"$$$/ZHDC/Pellview/TabName"},
        // Without "=" the key text is key and default text at once; the prefix is
        // not put in front a second time.
        {u"$$$/ZHDC/Pellview/AdditionalString", u"$$$/ZHDC/Pellview/AdditionalString",
         u"$$$/ZHDC/Pellview/AdditionalString", u"$$$/ZHDC/Pellview/AdditionalString"},
        {u"TabName=Pellar", u"Pellar", u"$$$/ZHDC/Pellview/TabName", u"TabName"},
        {u"Tab Name=Pellar", u"Pellar", u"$$$/ZHDC/Pellview/TabName", u"TabName"},
        {u"   =Blank", u"   =Blank", u"", u""},
        {u"=Start", u"=Start", u"$$$/ZHDC/Pellview/=Start", u"=Start"},
        {u"a=b=c", u"b=c", u"$$$/ZHDC/Pellview/a", u"a"},
        // An "=" inside the first brace-bar block does not separate.
        {u"Key{|a=b}", u"Key{|a=b}", u"", u""},
        {u"Key=x{|a=b}", u"x{|a=b}", u"$$$/ZHDC/Pellview/Key", u"Key"},
        {u"{|x}=y", u"y", u"$$$/ZHDC/Pellview/{|x}", u"{|x}"},
        {u"Key{|a=b", u"b", u"$$$/ZHDC/Pellview/Key{|a", u"Key{|a"},
    };
    for (const SpecificationCase &row : rows) {
        SCOPED_TRACE(kit::toUtf8(row.keyText));
        host.clear();
        LocalizationClient fresh(&manager);

        EXPECT_EQ(fresh.localize(row.keyText), row.expected);

        const std::vector<SentMessage> sent = lookups();
        if (row.requestedKey.empty()) {
            EXPECT_TRUE(sent.empty());
            EXPECT_TRUE(fresh.cache.empty());
            continue;
        }
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(textAt(sent.front().payload, u"//localizeData/data"), row.requestedKey);
        ASSERT_EQ(fresh.cache.size(), 1u);
        EXPECT_EQ(fresh.cache.begin()->first, row.cachedKey);
        EXPECT_EQ(fresh.cache.begin()->second, row.expected);
    }
}

TEST_F(LocalizationClientTest, PassesUntranslatableSpecificationsThroughByReference) {
    const std::u16string blankKey = u"  =text";
    const std::u16string braced = u"Key{|a=b}";
    EXPECT_EQ(&client.localize(blankKey), &blankKey);
    EXPECT_EQ(&client.localize(braced), &braced);

    LocalizationClient unmanaged(nullptr);
    const std::u16string keyText = u"TabName=Pellar";
    EXPECT_EQ(&unmanaged.localize(keyText), &keyText);
    EXPECT_TRUE(host.sent().empty());
}

TEST_F(LocalizationClientTest, KeysDifferingOnlyInBlanksShareTheFirstDefaultText) {
    EXPECT_EQ(client.localize(u"Tab Name=First"), u"First");
    EXPECT_EQ(client.localize(u"TabName=Second"), u"First");
    EXPECT_EQ(lookups().size(), 1u);
}

TEST_F(LocalizationClientTest, AMissKeepsItsDefaultTextWhenTheExtensionAppearsLater) {
    EXPECT_EQ(client.localize(u"$$$/ZHDC/Pellview/TabName=Pellar"), u"Pellar");
    extensionKnows({{u"$$$/ZHDC/Pellview/TabName", u"Bildarchiv"}});
    EXPECT_EQ(client.localize(u"$$$/ZHDC/Pellview/TabName=Pellar"), u"Pellar");
    EXPECT_EQ(lookups().size(), 1u);
}

TEST_F(LocalizationClientTest, ReadsOnlyALocalizedDataTextFromTheAnswer) {
    const std::pair<std::u16string, std::u16string> rows[] = {
        {u"", u"Default"},
        {u"not xml at all", u"Default"},
        {u"<localizeData><data>Wrong name</data></localizeData>", u"Default"},
        {u"<localizedData><data></data></localizedData>", u"Default"},
        {u"<reply><localizedData><data>First</data><data>Second</data></localizedData></reply>", u"First"},
        {u"<localizedData><data>Fish &amp; Chips &lt;3</data></localizedData>", u"Fish & Chips <3"},
    };
    for (const auto &[answer, expected] : rows) {
        host.answer(u"LocManager_CoreExt", u"LocalizeData", Answer::of(answer));
        LocalizationClient fresh(&manager);
        EXPECT_EQ(fresh.localize(u"Key=Default"), expected) << kit::toUtf8(answer);
    }
}

TEST_F(LocalizationClientTest, PrefixUsesTheBareFolderNameAndIsWorkedOutOnce) {
    launch(u"C:\\Apps\\Pellview\\");
    client.localize(u"TabName=Pellar");

    manager.appletDIR = u"D:\\Elsewhere\\Other";
    client.localize(u"Heading=Introducing");

    const std::vector<SentMessage> sent = lookups();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(textAt(sent[0].payload, u"//localizeData/data"), u"$$$/ZHDC/Pellview/TabName");
    EXPECT_EQ(textAt(sent[0].payload, u"//path"), u"C:\\Apps\\Pellview\\resource\\Dictionary");
    // The prefix stays; the dictionary path follows the directory on every miss.
    EXPECT_EQ(textAt(sent[1].payload, u"//localizeData/data"), u"$$$/ZHDC/Pellview/Heading");
    EXPECT_EQ(textAt(sent[1].payload, u"//path"), u"D:\\Elsewhere\\Other\\resource\\Dictionary");
    EXPECT_EQ(client.dictionaryFolder, u"Dictionary");
    EXPECT_EQ(client.keyPrefix, u"$$$/ZHDC/Pellview/");
}

TEST_F(LocalizationClientTest, EmptyDirectoryGivesAnEmptyPathAndAnEmptyFolderName) {
    manager.appletDIR.clear();
    EXPECT_EQ(client.localize(u"TabName=Pellar"), u"Pellar");

    const std::vector<SentMessage> sent = lookups();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(textAt(sent[0].payload, u"//localizeData/data"), u"$$$/ZHDC//TabName");
    EXPECT_EQ(textAt(sent[0].payload, u"//path"), u"");
    EXPECT_NE(sent[0].payload.find(u"path"), std::u16string::npos);
}

TEST_F(LocalizationClientTest, EscapesMarkupInTheAppletsOwnIdentity) {
    manager.identity.appletID = u"Pell&ar<BL";
    manager.identity.appletVersion = u"2.0 & up";
    client.localize(u"TabName=Pellar");

    const std::vector<SentMessage> sent = lookups();
    ASSERT_EQ(sent.size(), 1u);
    const std::u16string &payload = sent[0].payload;
    EXPECT_EQ(textAt(payload, u"/localize/appletID"), u"Pell&ar<BL");
    EXPECT_EQ(textAt(payload, u"/localize/appletVersion"), u"2.0 & up");
    EXPECT_EQ(textAt(payload, u"/localize/localizeData/data"), u"$$$/ZHDC/Pellview/TabName");
}

TEST_F(LocalizationClientTest, AnEmptyFullKeySendsNothing) {
    EXPECT_TRUE(client.fetchLocalizedText(u"", u"C:\\Apps\\Pellview\\resource\\Dictionary").empty());
    EXPECT_TRUE(host.sent().empty());
}

}  // namespace
}  // namespace pellar
