#include <gtest/gtest.h>

#include "RecordingTraceWriter.h"
#include "peers/PeerRouter.h"
#include "peers/XmlReader.h"

namespace pellar::host {
namespace {

class PeersTest : public ::testing::Test {
protected:
    PeerSettings settings;
    AppletFolder folder{u"C:\\Apps\\Pellview", "/nowhere"};
    Observations observed;
    RecordingTraceWriter writer;
    Trace trace{writer};
    PeerContext context{settings, folder, observed, trace};
    PeerRouter peers;

    std::u16string send(const std::u16string &kind, const std::u16string &id, const std::u16string &name,
                        const std::u16string &payload = {}) {
        HostMessage m;
        m.receiverKind = kind;
        m.receiverAppletID = id;
        m.senderAppletID = u"Pellview_BL";
        m.messageName = name;
        m.payload = payload;
        Peer *peer = peers.route(m);
        EXPECT_NE(peer, nullptr);
        return peer == nullptr ? u"(no peer)" : peer->answer(m, context);
    }

    std::u16string toUi(const std::u16string &name, const std::u16string &payload) {
        return send(u"Applet", UiAppletPeer::appletID, name, payload);
    }
};

TEST_F(PeersTest, RoutesByReceiverKindAndApplet) {
    HostMessage m;
    struct Case {
        const char16_t *kind;
        const char16_t *id;
        bool routed;
    } cases[] = {
        {u"Core", u"", true},
        {u"CmdCtr", u"", true},
        {u"Applet", u"HXContainer_BL", true},
        {u"Container", u"", true},
        {u"Applet", u"Pellview_UI", true},
        {u"Applet", u"LocManager_CoreExt", true},
        {u"Applet", u"Analytics_CoreExt", true},
        {u"Applet", u"HXPrefs_CoreExt", true},
        {u"Applet", u"Nobody", false},
        {u"Applet", u"", false},
        {u"Invalid", u"HXContainer_BL", false},
    };
    for (const auto &c : cases) {
        m.receiverKind = c.kind;
        m.receiverAppletID = c.id;
        EXPECT_EQ(peers.route(m) != nullptr, c.routed) << std::u16string(c.id).size();
    }
}

TEST_F(PeersTest, TheUiAppletShowsWhatInitAndTheVisibilityMessagesSay) {
    EXPECT_EQ(peers.ui().panelState(), u"not-loaded");
    toUi(u"INIT", u"<data/>");
    EXPECT_EQ(trace.faults(), 1);  // sent before the core loaded it
    EXPECT_EQ(send(u"Core", u"", u"LoadApplet", u"<applet appletID=\"Pellview_UI\" appletVersion=\"1.0\"></applet>"),
              u"Success");
    EXPECT_EQ(peers.ui().panelState(), u"hidden");
    EXPECT_EQ(toUi(u"INIT",
                   u"<data><tabDisplayName>Pellar</tabDisplayName><isPellviewEnabled>true</isPellviewEnabled>"
                   u"<localizedStrings><loc id=\"goString\">Go &amp; see</loc><loc id=\"heading\">Hi</loc>"
                   u"</localizedStrings></data>"),
              u"Success");
    EXPECT_EQ(peers.ui().panelState(), u"visible");
    EXPECT_EQ(peers.ui().text(u"tab"), u"Pellar");
    EXPECT_EQ(peers.ui().text(u"goString"), u"Go & see");
    EXPECT_FALSE(peers.ui().text(u"learnMore"));
    toUi(u"HidePanel", u"<data/>");
    EXPECT_EQ(peers.ui().panelState(), u"hidden");
    toUi(u"ShowPanel", u"<data/>");
    EXPECT_EQ(peers.ui().panelState(), u"visible");
    toUi(u"INIT", u"<data><tabDisplayName>T</tabDisplayName><isPellviewEnabled>false</isPellviewEnabled></data>");
    EXPECT_EQ(peers.ui().panelState(), u"hidden");
    EXPECT_EQ(trace.faults(), 1);
}

TEST_F(PeersTest, TheCoreLoadsOnlyAppletsItHasAndNamesRelatives) {
    EXPECT_EQ(send(u"Core", u"", u"LoadApplet", u"<applet appletID=\"Other_UI\" appletVersion=\"1.0\"/>"), u"Failure");
    EXPECT_EQ(peers.ui().panelState(), u"not-loaded");
    EXPECT_EQ(send(u"Core", u"", u"LoadApplet", u"not xml"), u"Failure");
    EXPECT_EQ(trace.faults(), 1);
    auto relation = XmlReader::parse(send(u"Core", u"", u"GetAppletRelation"));
    ASSERT_TRUE(relation);
    EXPECT_EQ(relation->textOf(u"relative_name"), u"Pellview_UI");
    EXPECT_EQ(relation->textOf(u"relative_version"), u"1.0");
}

TEST_F(PeersTest, TheCommandCenterRecordsRegistrationsPerApplet) {
    std::u16string tabs(19, u'\t');
    EXPECT_EQ(send(u"CmdCtr", u"", u"ZHDC.CmdCntr.registerMsg",
                   u"<msgTypes>" + tabs + u" <msgType>zhdc.app.UserContextData</msgType>" + tabs + u" </msgTypes>"),
              u"true");
    EXPECT_TRUE(peers.commandCenter().isRegistered(u"Pellview_BL", CommandCenterPeer::userContextType));
    EXPECT_FALSE(peers.commandCenter().isRegistered(u"Other", CommandCenterPeer::userContextType));
    EXPECT_FALSE(peers.commandCenter().isRegistered(u"Pellview_BL", u"zhdc.app.Other"));
    EXPECT_EQ(send(u"CmdCtr", u"", u"ZHDC.CmdCntr.registerMsg", u"<msgTypes/>"), u"false");
}

TEST_F(PeersTest, TheContainerOpensJumpsWithTheSessionCodeAndShowsAlerts) {
    EXPECT_EQ(send(u"Applet", u"HXContainer_BL", u"getIDVClientID"), settings.clientId);
    std::u16string jump =
        u"<JumpUrlData><clientId>C</clientId><redirectURI>https://x.example/s?k=a&amp;b=1</redirectURI>"
        u"<scope>s</scope><responseType>token</responseType></JumpUrlData>";
    EXPECT_EQ(send(u"Applet", u"HXContainer_BL", u"OpenIDVJumpURL", jump), u"0");
    settings.jumpCode = u"68";
    EXPECT_EQ(send(u"Applet", u"HXContainer_BL", u"OpenIDVJumpURL", jump), u"68");
    EXPECT_EQ(observed.opened,
              (std::vector<std::u16string>{u"https://x.example/s?k=a&b=1", u"https://x.example/s?k=a&b=1"}));
    EXPECT_EQ(send(u"Applet", u"HXContainer_BL", u"ShowAlert",
                   u"<AlertData><iconType>warn</iconType><visibilityState>no_network</visibilityState></AlertData>"),
              u"true");
    EXPECT_EQ(observed.alerts, std::vector<std::u16string>{u"no_network"});
    EXPECT_EQ(send(u"Applet", u"HXContainer_BL", u"ShowProxyDialog", u"<container/>"), u"true");
    EXPECT_EQ(observed.proxyDialogs, 1);
    EXPECT_EQ(send(u"Applet", u"HXContainer_BL", u"Reboot"), u"");
    EXPECT_EQ(writer.count(TraceEvent::Kind::warning), 1);
}

TEST_F(PeersTest, ThePreferencesExtensionReportsTheLocalConfiguration) {
    const std::u16string request = u"<hxprefs><appID>com.zorvex.zhdc.pellar</appID></hxprefs>";
    EXPECT_EQ(send(u"Applet", u"HXPrefs_CoreExt", u"GetLocalConfigXmlPath", request), u"<output/>");
    settings.localConfig = std::filesystem::path("/conf/a&b.xml");
    auto answer = XmlReader::parse(send(u"Applet", u"HXPrefs_CoreExt", u"GetLocalConfigXmlPath", request));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->textOf(u"output"), std::filesystem::path("/conf/a&b.xml").u16string());
    send(u"Applet", u"HXPrefs_CoreExt", u"GetLocalConfigXmlPath", u"<hxprefs/>");
    EXPECT_EQ(trace.faults(), 1);
}

TEST_F(PeersTest, TheAnalyticsExtensionRecordsEvents) {
    EXPECT_EQ(
        send(u"Applet", u"Analytics_CoreExt", u"zhdc.analytics.ets.sendEvent",
             u"<event><eventCode>ZHDC_PELLAR_SEARCH</eventCode><eventParamData>"
             u"<eventParam name=\"ZHDC_PELLAR_SEARCH_PVALUE\">cats &amp; dogs</eventParam></eventParamData></event>"),
        u"true");
    ASSERT_EQ(observed.events.size(), 1u);
    EXPECT_EQ(observed.events[0].code, u"ZHDC_PELLAR_SEARCH");
    ASSERT_EQ(observed.events[0].params.size(), 1u);
    EXPECT_EQ(observed.events[0].params[0].second, u"cats & dogs");
    EXPECT_EQ(writer.events.back().text, "event ZHDC_PELLAR_SEARCH ZHDC_PELLAR_SEARCH_PVALUE=\"cats & dogs\"");
}

}  // namespace
}  // namespace pellar::host
