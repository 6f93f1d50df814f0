#include <string>

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "RecordTexts.h"
#include "XPathText.h"
#include "clients/ContainerClient.h"
#include "kit/Utf.h"

namespace pellar {
namespace {

using test::Answer;
using test::FakeHost;
using test::SentMessage;
using test::textAt;

class ContainerClientTest : public ::testing::Test {
protected:
    ContainerClientTest() {
        channel.sendMessage = host.callbacks().sendMessage;
        config.ownAppletID = u"Pellview_BL";
        config.ownAppletVersion = u"2.5";
        config.ownInstanceID = u"inst-1";
        config.peerAppletID = u"HXContainer_BL";
        config.peerAppletVersion = u"1.0";
    }

    const SentMessage &onlySent() {
        EXPECT_EQ(host.sent().size(), 1u);
        return host.sent().back();
    }

    FakeHost host;
    HostChannel channel;
    ServiceClientConfig config;
};

TEST_F(ContainerClientTest, RequestsGoToThePeerWithTheConfiguredSender) {
    ContainerClient client(config, &channel);
    host.answer(u"HXContainer_BL", u"Ping", Answer::of(u"pong"));
    EXPECT_EQ(client.sendRequest(u"Ping", u"<p/>", 1, 1), u"pong");
    const SentMessage &sent = onlySent();
    EXPECT_TRUE(test::hasTexts(sent, {{"receiverKind", u"Applet"},
                                      {"receiverAppletID", u"HXContainer_BL"},
                                      {"receiverAppletVersion", u"1.0"},
                                      {"receiverAppletInstanceID", u""},
                                      {"senderAppletID", u"Pellview_BL"},
                                      {"senderAppletVersion", u"2.5"},
                                      {"senderAppletInstanceID", u"inst-1"},
                                      {"extensionText", u""},
                                      {"messageName", u"Ping"},
                                      {"payload", u"<p/>"}}));
    EXPECT_EQ(sent.async, 1);
    EXPECT_EQ(sent.hostFlag1, 1);
    EXPECT_EQ(sent.hostFlag2, 1);
    EXPECT_EQ(host.freeCalls(), 1);
}

TEST_F(ContainerClientTest, ExtraTextReplacesTheReceiverKind) {
    config.extra = u"Container";
    ContainerClient client(config, &channel);
    client.showProxyDialog();
    EXPECT_EQ(onlySent().receiverKind, u"Container");
}

TEST_F(ContainerClientTest, ProxyDialogIsShownOnlyForTheExactAnswerTrue) {
    ContainerClient client(config, &channel);
    for (const char16_t *answer : {u"false", u"True", u"true ", u" true", u"", u"1"}) {
        host.answer(u"HXContainer_BL", u"ShowProxyDialog", Answer::of(answer));
        EXPECT_FALSE(client.showProxyDialog()) << kit::toUtf8(answer);
    }
    host.answer(u"HXContainer_BL", u"ShowProxyDialog", Answer::none());
    EXPECT_FALSE(client.showProxyDialog());
    host.clear();
    host.answer(u"HXContainer_BL", u"ShowProxyDialog", Answer::of(u"true"));
    EXPECT_TRUE(client.showProxyDialog());
    const SentMessage &sent = onlySent();
    EXPECT_EQ(sent.messageName, u"ShowProxyDialog");
    EXPECT_EQ(sent.payload, u"<container/>");
    EXPECT_EQ(sent.async, 1);
    EXPECT_EQ(sent.hostFlag2, 0);
}

TEST_F(ContainerClientTest, ShowAlertStampsTheClientsIdentityOverTheCallersReceiver) {
    ContainerClient client(config, &channel);
    host.answer(u"HXContainer_BL", u"ShowAlert", Answer::of(u"true"));
    AlertData alert;
    alert.actionReceiver = {u"someone", u"9", u"else"};
    alert.onActionMessage = u"NoInternetScrimClick";
    EXPECT_TRUE(client.showAlert(alert));
    EXPECT_EQ(alert.actionReceiver.id, u"Pellview_BL");
    EXPECT_EQ(alert.actionReceiver.version, u"2.5");
    EXPECT_EQ(alert.actionReceiver.instanceId, u"inst-1");
    const SentMessage &sent = onlySent();
    EXPECT_EQ(sent.messageName, u"ShowAlert");
    EXPECT_EQ(sent.async, 0);
    EXPECT_EQ(sent.hostFlag2, 0);
    EXPECT_EQ(sent.payload, alert.toXMLString());
    EXPECT_EQ(textAt(sent.payload, u"/AlertData/ActionReceiverClientInfo/id"), u"Pellview_BL");
    EXPECT_EQ(textAt(sent.payload, u"/AlertData/ActionReceiverClientInfo/version"), u"2.5");
    EXPECT_EQ(textAt(sent.payload, u"/AlertData/ActionReceiverClientInfo/instanceId"), u"inst-1");
    EXPECT_EQ(textAt(sent.payload, u"/AlertData/onActionMessage"), u"NoInternetScrimClick");

    host.answer(u"HXContainer_BL", u"ShowAlert", Answer::of(u"TRUE"));
    EXPECT_FALSE(client.showAlert(alert));
}

TEST_F(ContainerClientTest, ShowAlertLeavesTheReceiverAloneWhenNotStamping) {
    ContainerClient client(config, &channel);
    client.stampsReceiverInfo = false;
    AlertData alert;
    alert.actionReceiver = {u"someone", u"9", u"else"};
    client.showAlert(alert);
    EXPECT_EQ(alert.actionReceiver.id, u"someone");
    EXPECT_EQ(textAt(onlySent().payload, u"/AlertData/ActionReceiverClientInfo/id"), u"someone");
}

TEST_F(ContainerClientTest, JumpSendsItsDescriptionAndReadsTheCode) {
    ContainerClient client(config, &channel);
    JumpUrlData jump;
    jump.clientId = u"ZorvexPellarClient1";
    jump.redirectURI = u"https://example.test/?a=1&b=2";
    host.answer(u"HXContainer_BL", u"OpenIDVJumpURL", Answer::of(u" 190 proxy"));
    EXPECT_EQ(client.openIDVJumpUrl(jump), 190);
    const SentMessage &sent = onlySent();
    EXPECT_EQ(sent.messageName, u"OpenIDVJumpURL");
    EXPECT_EQ(sent.async, 0);
    EXPECT_EQ(sent.hostFlag2, 0);
    EXPECT_EQ(sent.payload, jump.toXMLString());
    EXPECT_EQ(textAt(sent.payload, u"/JumpUrlData/redirectURI"), u"https://example.test/?a=1&b=2");

    host.answer(u"HXContainer_BL", u"OpenIDVJumpURL", Answer::unfreed(u"  -7"));
    EXPECT_EQ(client.requestIDVJump(jump), u"  -7");
    EXPECT_EQ(client.openIDVJumpUrl(jump), -7);
}

TEST_F(ContainerClientTest, NoSendCallbackGivesEmptyAnswersAndCodeZero) {
    HostChannel silent;
    ContainerClient client(config, &silent);
    AlertData alert;
    EXPECT_FALSE(client.showProxyDialog());
    EXPECT_FALSE(client.showAlert(alert));
    EXPECT_EQ(client.requestIDVJump(JumpUrlData()), u"");
    EXPECT_EQ(client.openIDVJumpUrl(JumpUrlData()), 0);
    EXPECT_TRUE(host.sent().empty());
}

}  // namespace
}  // namespace pellar
