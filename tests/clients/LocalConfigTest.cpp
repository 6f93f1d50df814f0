#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "RecordTexts.h"
#include "clients/LocalConfig.h"
#include "kit/TemporaryFolder.h"
#include "kit/Utf.h"
#include "xml/XMLParser.h"

namespace pellar {
namespace {

using test::Answer;
using test::FakeHost;

class LocalConfigTest : public ::testing::Test {
protected:
    LocalConfigTest() {
        channel.sendMessage = host.callbacks().sendMessage;
        config.ownAppletID = u"Pellview_BL";
        config.ownAppletVersion = u"2.5";
        config.ownInstanceID = u"inst-1";
        config.peerAppletID = u"HXPrefs_CoreExt";
        config.peerAppletVersion = u"1.0";
        config.extra = u"com.zorvex.zhdc.pellar";
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        file = temporary.file(std::string(info->name()) + ".xml");
    }

    // Writes the configuration file and has the preferences extension name it.
    void configure(const std::string &xml) {
        std::ofstream(file, std::ios::binary) << xml;
        answerPath(u"<result><output>" + kit::toUtf16(file.string()) + u"</output></result>");
    }
    void answerPath(const std::u16string &answer) {
        host.answer(u"HXPrefs_CoreExt", u"GetLocalConfigXmlPath", Answer::of(answer));
    }

    FakeHost host;
    HostChannel channel;
    ServiceClientConfig config;
    const kit::TemporaryFolder temporary{"localconfig"};
    std::filesystem::path file;
};

TEST_F(LocalConfigTest, AsksThePreferencesExtensionForThePathOfItsApplication) {
    LocalConfig local(&channel, config);
    answerPath(u"<r><output>/elsewhere</output></r>");
    std::u16string output = u"old";
    EXPECT_TRUE(local.requestConfigPath(output));
    EXPECT_EQ(output, u"<r><output>/elsewhere</output></r>");
    ASSERT_EQ(host.sent().size(), 1u);
    const auto &sent = host.sent().front();
    EXPECT_TRUE(test::hasTexts(sent, {{"receiverKind", u"Applet"},
                                      {"receiverAppletID", u"HXPrefs_CoreExt"},
                                      {"receiverAppletVersion", u"1.0"},
                                      {"receiverAppletInstanceID", u""},
                                      {"senderAppletID", u"Pellview_BL"},
                                      {"senderAppletVersion", u"2.5"},
                                      {"senderAppletInstanceID", u"inst-1"},
                                      {"messageName", u"GetLocalConfigXmlPath"}}));
    EXPECT_EQ(sent.async, 0);
    EXPECT_EQ(sent.hostFlag1, 1);
    EXPECT_EQ(sent.hostFlag2, 0);
    XMLParser payload;
    ASSERT_TRUE(payload.initWithXMLString(sent.payload));
    std::u16string appID;
    EXPECT_TRUE(payload.stringValueForXQuery(u"/hxprefs/appID", appID));
    EXPECT_EQ(appID, u"com.zorvex.zhdc.pellar");
}

TEST_F(LocalConfigTest, ReadsNamespacesAndEntriesFirstOneWinning) {
    configure(R"(<?xml version="1.0" encoding="UTF-8"?>
<HXConfig>
  <other><namespace name="com.zorvex.zhdc.pellar"><e name="SearchUrl">not read</e></namespace></other>
  <config>
    <namespace name="com.zorvex.zhdc.pellar">
      stray text
      <!-- a comment beside the entries -->
      <entry name="SearchUrl">https://example.test/s?a=1&amp;b=2</entry>
      <anyName name="LearnMoreUrl"><![CDATA[https://example.test/l?x=<1>]]></anyName>
      <entry name="Commented"><!-- first -->after</entry>
      <entry name="Nested"><inner a="1">t</inner><second/></entry>
      <entry name="Empty"></entry>
      <entry name="Dup">first</entry>
      <entry name="Dup">second</entry>
      <entry>no name</entry>
      <entry>also no name</entry>
    </namespace>
    <namespace name="com.zorvex.zhdc.pellar">
      <entry name="Dup">third</entry>
      <entry name="Later">added</entry>
    </namespace>
    <namespace><entry name="Orphan">x</entry></namespace>
    <namespace name="only.text">just text</namespace>
    <namespace name="childless"/>
    <namespace name="Case"><entry name="Key">v</entry></namespace>
  </config>
</HXConfig>
)");
    LocalConfig local(&channel, config);
    ASSERT_TRUE(local.load());
    const std::u16string ns = u"com.zorvex.zhdc.pellar";
    EXPECT_EQ(local.getConfigValue(ns, u"SearchUrl"), u"https://example.test/s?a=1&amp;b=2");
    EXPECT_EQ(local.getConfigValue(ns, u"LearnMoreUrl"), u"<![CDATA[https://example.test/l?x=<1>]]>");
    EXPECT_EQ(local.getConfigValue(ns, u"Commented"), u"<!-- first -->");
    XMLParser nested;
    ASSERT_TRUE(nested.initWithXMLString(local.getConfigValue(ns, u"Nested")));
    EXPECT_TRUE(nested.nodeExistsXQuery(u"/inner"));
    EXPECT_EQ(local.getConfigValue(ns, u"Nested").find(u"second"), std::u16string::npos);
    EXPECT_EQ(local.getConfigValue(ns, u"Dup"), u"first");
    EXPECT_EQ(local.getConfigValue(ns, u"Later"), u"added");
    EXPECT_EQ(local.getConfigValue(ns, u""), u"no name");

    const auto &table = local.namespaces.at(ns);
    EXPECT_EQ(table.count(u"Empty"), 0u);
    EXPECT_EQ(table.size(), 7u);  // SearchUrl LearnMoreUrl Commented Nested Dup "" Later
    EXPECT_EQ(local.namespaces.count(u""), 0u);
    EXPECT_EQ(local.namespaces.count(u"childless"), 0u);
    ASSERT_EQ(local.namespaces.count(u"only.text"), 1u);
    EXPECT_TRUE(local.namespaces.at(u"only.text").empty());
    EXPECT_EQ(local.getConfigValue(u"Case", u"Key"), u"v");
    EXPECT_EQ(local.getConfigValue(u"case", u"Key"), u"");
    EXPECT_EQ(local.getConfigValue(u"Case", u"key"), u"");
    EXPECT_EQ(local.getConfigValue(u"Case ", u"Key"), u"");
    EXPECT_EQ(local.getConfigValue(ns, u"Missing"), u"");
}

TEST_F(LocalConfigTest, UsesTheFirstOutputElementAnywhereInTheAnswer) {
    configure("<HXConfig><config><namespace name=\"n\"><e name=\"k\">v</e></namespace></config></HXConfig>");
    answerPath(u"<a><b><c><output>" + kit::toUtf16(file.string()) +
               u"</output></c></b><output>/no/such/file</output></a>");
    LocalConfig local(&channel, config);
    EXPECT_TRUE(local.load());
    EXPECT_EQ(local.getConfigValue(u"n", u"k"), u"v");
}

TEST_F(LocalConfigTest, HXConfigNeedNotBeTheDocumentElement) {
    configure(
        "<outer><HXConfig><config><namespace name=\"n\"><e name=\"k\">v</e></namespace></config></HXConfig></outer>");
    LocalConfig local(&channel, config);
    EXPECT_TRUE(local.load());
    EXPECT_EQ(local.getConfigValue(u"n", u"k"), u"v");
}

TEST_F(LocalConfigTest, FailedLoadsLeaveEveryLookupEmpty) {
    const std::u16string missing = kit::toUtf16((file.parent_path() / "pellar-no-such-config.xml").string());
    const struct {
        const char *why;
        Answer answer;
    } cases[] = {
        {"no answer", Answer::none()},
        {"empty answer", Answer::of(u"")},
        {"answer not XML", Answer::of(u"/some/path.xml")},
        {"no output element", Answer::of(u"<r><path>x</path></r>")},
        {"empty output element", Answer::of(u"<r><output/></r>")},
        {"file missing", Answer::of(u"<r><output>" + missing + u"</output></r>")},
    };
    for (const auto &c : cases) {
        host.answer(u"HXPrefs_CoreExt", u"GetLocalConfigXmlPath", c.answer);
        LocalConfig local(&channel, config);
        EXPECT_FALSE(local.load()) << c.why;
        EXPECT_TRUE(local.namespaces.empty()) << c.why;
        EXPECT_EQ(local.getConfigValue(u"com.zorvex.zhdc.pellar", u"SearchUrl"), u"") << c.why;
    }
}

TEST_F(LocalConfigTest, FileThatIsNotXMLFailsTheLoad) {
    configure("<HXConfig><config>");
    LocalConfig local(&channel, config);
    EXPECT_FALSE(local.load());
    EXPECT_TRUE(local.namespaces.empty());
}

TEST_F(LocalConfigTest, WithoutNamespacesTheLoadStillSucceeds) {
    configure("<HXConfig><config/></HXConfig>");
    LocalConfig local(&channel, config);
    EXPECT_TRUE(local.load());
    EXPECT_TRUE(local.namespaces.empty());
}

}  // namespace
}  // namespace pellar
