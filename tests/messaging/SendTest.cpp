/*
 * Checks the sending side of ProcessMessageManager and of CommandCenterClient against a fake host
 * that records messages and plays back prepared answers. The manager's addressing forms build a
 * message and hand it to virtual operations; send fills empty sender fields from the manager's
 * identity before the host is called. Sending to the relative first asks the Core for its name and
 * version, and a name that is not empty is cached in the manager. CommandCenterClient goes
 * directly to a channel with its own identity and fills nothing in. The cases mostly judge by the
 * messages the host recorded.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "messaging/CommandCenterClient.h"
#include "messaging/ProcessMessageManager.h"
#include "xml/XMLParser.h"
#include "xml/XmlLog.h"

namespace pellar {
namespace {

using test::Answer;
using test::FakeHost;
using test::SentMessage;

class SendTest : public ::testing::Test {
protected:
    SendTest() {
        // The callback and identity are set by hand, so these tests do not depend on launch or on
        // its XML text.
        manager.host.sendMessage = host.callbacks().sendMessage;
        manager.identity = AppletIdentity{u"Pellview_BL", u"1.0", u"inst-9"};
    }

    // Holds for a message whose caller left the sender empty: the three sender values are those
    // given in the fixture's constructor.
    void expectOwnSenderAndDefaults(const SentMessage &sent) const {
        EXPECT_EQ(sent.version, 3);
        EXPECT_EQ(sent.senderAppletID, u"Pellview_BL");
        EXPECT_EQ(sent.senderAppletVersion, u"1.0");
        EXPECT_EQ(sent.senderAppletInstanceID, u"inst-9");
        EXPECT_EQ(sent.receiverAppletInstanceID, u"");
        EXPECT_EQ(sent.extensionText, u"");
        EXPECT_EQ(sent.hostFlag1, 1);
        // hostFlag1 is the one flag expected to be set; the other four are checked together
        // through their sum.
        EXPECT_EQ(sent.hostFlag2 + sent.hostFlag3 + sent.hostFlag4 + sent.hostFlag5, 0);
        EXPECT_EQ(sent.padding0 + sent.padding1, 0);
        EXPECT_EQ(sent.nullTexts, 0u);
    }

    FakeHost host;
    ProcessMessageManager manager;
};

TEST_F(SendTest, EachAddressingFormFillsItsRecord) {
    using Operation = std::function<std::u16string(ProcessMessageManager &)>;
    // One row per form. The std::function member lets lambdas of different types, calling methods
    // with different parameters, share one table.
    struct Case {
        const char *operation;
        Operation call;
        const char16_t *kind;
        std::uint8_t async;
        const char16_t *receiverID;
        const char16_t *receiverVersion;
    };
    const Case cases[] = {
        {"sendToCore", [](auto &m) { return m.sendToCore(u"Msg", u"<p/>"); }, u"Core", 0, u"", u""},
        {"sendToCoreAsync", [](auto &m) { return m.sendToCoreAsync(u"Msg", u"<p/>"); }, u"Core", 1, u"", u""},
        {"sendToContainer", [](auto &m) { return m.sendToContainer(u"Msg", u"<p/>"); }, u"Container", 0, u"", u""},
        {"sendToContainerAsync", [](auto &m) { return m.sendToContainerAsync(u"Msg", u"<p/>"); }, u"Container", 1, u"",
         u""},
        {"sendToApplet", [](auto &m) { return m.sendToApplet(u"Peer", u"2.0", u"Msg", u"<p/>"); }, u"Applet", 0,
         u"Peer", u"2.0"},
        {"sendToAppletAsync", [](auto &m) { return m.sendToAppletAsync(u"Peer", u"2.0", u"Msg", u"<p/>"); }, u"Applet",
         1, u"Peer", u"2.0"},
    };
    for (const Case &form : cases) {
        SCOPED_TRACE(form.operation);
        host.clear();
        // The answer contains the receiver kind, for example "answer to Core", so an answer left
        // over from a row of another kind would not match.
        host.answerOthers(Answer::of(std::u16string(u"answer to ") + form.kind));
        // The asynchronous forms still wait for the host and give back its answer.
        EXPECT_EQ(form.call(manager), std::u16string(u"answer to ") + form.kind);
        ASSERT_EQ(host.sent().size(), 1u);
        const SentMessage &sent = host.sent()[0];
        expectOwnSenderAndDefaults(sent);
        EXPECT_EQ(sent.receiverKind, form.kind);
        EXPECT_EQ(sent.async, form.async);
        EXPECT_EQ(sent.receiverAppletID, form.receiverID);
        EXPECT_EQ(sent.receiverAppletVersion, form.receiverVersion);
        EXPECT_EQ(sent.messageName, u"Msg");
        EXPECT_EQ(sent.payload, u"<p/>");
    }
    // Six forms received six answers, and each has to be given back to the host for freeing. This
    // counter runs on across the host.clear() calls in the loop; otherwise it could not reach 6.
    EXPECT_EQ(host.freeCalls(), 6);
}

TEST_F(SendTest, SendFillsEachEmptySenderFieldOnItsOwn) {
    struct Case {
        std::u16string id, version, instance;
        std::u16string expectedID, expectedVersion, expectedInstance;
    };
    // The fields are filled independently: a message with only the id "caller" goes out as
    // "caller", "1.0", "inst-9", while one with all three set goes out unchanged.
    const Case cases[] = {
        {u"caller", u"", u"", u"caller", u"1.0", u"inst-9"}, {u"", u"7", u"", u"Pellview_BL", u"7", u"inst-9"},
        {u"", u"", u"i", u"Pellview_BL", u"1.0", u"i"},      {u"a", u"b", u"c", u"a", u"b", u"c"},
        {u"", u"", u"", u"Pellview_BL", u"1.0", u"inst-9"},
    };
    for (const Case &sender : cases) {
        host.clear();
        // send takes the message by non-const reference, so each row gets a new one and cannot
        // inherit sender values from the row before.
        AppletMessage message;
        message.senderAppletID = sender.id;
        message.senderAppletVersion = sender.version;
        message.senderAppletInstanceID = sender.instance;
        manager.send(message);
        ASSERT_EQ(host.sent().size(), 1u);
        EXPECT_EQ(host.sent()[0].senderAppletID, sender.expectedID);
        EXPECT_EQ(host.sent()[0].senderAppletVersion, sender.expectedVersion);
        EXPECT_EQ(host.sent()[0].senderAppletInstanceID, sender.expectedInstance);
        EXPECT_EQ(host.sent()[0].receiverKind, u"Invalid") << "send addresses nothing itself";
    }
}

TEST_F(SendTest, WithoutSendCallbackEveryAnswerIsEmpty) {
    manager.host.sendMessage = nullptr;
    EXPECT_EQ(manager.sendToCore(u"Msg", u""), u"");
    EXPECT_EQ(manager.sendToAppletAsync(u"Peer", u"1", u"Msg", u""), u"");
    AppletMessage message;
    // This path needs the callback twice, for the lookup and for the message itself, and must
    // still end in an empty answer.
    EXPECT_EQ(manager.sendMessageToRelative(message), u"");
    EXPECT_TRUE(host.sent().empty());
}

// Adds a Core that answers GetAppletRelation and counts how often it is asked, which tells a
// cached relative from a new lookup.
class RelativeTest : public SendTest {
protected:
    void TearDown() override { xmlLogFunction = nullptr; }
    void answerRelation(const std::u16string &answer) {
        // The handler is called long after this method has returned, so it holds its own copy of
        // the answer.
        host.respond(u"Core", u"GetAppletRelation", [this, answer](const SentMessage &) {
            ++relationRequests;
            return Answer::of(answer);
        });
    }
    // Selects by the message name the tests use, which leaves out the lookups sent to the Core.
    std::vector<SentMessage> toRelative() const { return host.sentNamed(u"Hello"); }

    int relationRequests = 0;
};

TEST_F(RelativeTest, FirstSendAsksTheCoreAndCachesTheRelative) {
    answerRelation(
        u"<relation><relative_name>Pellview_UI</relative_name>"
        u"<relative_version>3.1</relative_version></relation>");
    // This answer is tied to the receiver name from the relation, so "hi" comes back only if the
    // message was addressed to the relative that was looked up.
    host.answer(u"Pellview_UI", u"Hello", Answer::of(u"hi"));
    AppletMessage message;
    message.receiverKind = u"Applet";
    message.messageName = u"Hello";
    // This receiver must be overridden in what is sent, yet remain in the caller's message.
    message.receiverAppletID = u"caller's";

    EXPECT_EQ(manager.sendMessageToRelative(message), u"hi");
    EXPECT_EQ(manager.sendMessageToRelative(message), u"hi");
    // Two sends but one lookup: the second used the cached name and version.
    EXPECT_EQ(relationRequests, 1);

    const std::vector<SentMessage> lookups = host.sentNamed(u"GetAppletRelation");
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(lookups[0].receiverKind, u"Core");
    EXPECT_EQ(lookups[0].payload, u"");
    expectOwnSenderAndDefaults(lookups[0]);
    ASSERT_EQ(toRelative().size(), 2u);
    for (const SentMessage &sent : toRelative()) {
        EXPECT_EQ(sent.receiverAppletID, u"Pellview_UI");
        EXPECT_EQ(sent.receiverAppletVersion, u"3.1");
        expectOwnSenderAndDefaults(sent);
    }
    EXPECT_EQ(message.receiverAppletID, u"caller's") << "the caller's message is not changed";
    // The sent records carried "Pellview_BL" as sender while this field is still empty, so the
    // sender is not filled in on the caller's object either.
    EXPECT_EQ(message.senderAppletID, u"");
}

TEST_F(RelativeTest, WithoutARelativeNameEverySendAsksAgain) {
    // Four ways to end up without a name: an empty answer, one that is not XML, a version without
    // a name, and an empty name element.
    for (const std::u16string answer :
         {u"", u"not xml", u"<r><relative_version>2</relative_version></r>", u"<r><relative_name/></r>"}) {
        // The answers are told apart by their lengths, which all differ: 0, 7, 45 and 23.
        SCOPED_TRACE(answer.size());
        host.clear();
        // The counter belongs to the fixture, so host.clear() does not reset it.
        relationRequests = 0;
        answerRelation(answer);
        AppletMessage message;
        message.messageName = u"Hello";
        manager.sendMessageToRelative(message);
        manager.sendMessageToRelative(message);
        EXPECT_EQ(relationRequests, 2);
        // Both messages go out even though no relative is known, just with an empty receiver.
        ASSERT_EQ(toRelative().size(), 2u);
        EXPECT_EQ(toRelative()[1].receiverAppletID, u"");
        EXPECT_EQ(manager.relativeName, u"");
    }
}

TEST_F(RelativeTest, ACachedNameKeepsAnEmptyVersion) {
    answerRelation(u"<r><relative_name>Peer</relative_name></r>");
    AppletMessage message;
    message.messageName = u"Hello";
    manager.sendMessageToRelative(message);
    // A different relation is now on offer. If the empty version led to another lookup, the second
    // message would go to "Other" with version "9"; the cached name alone is enough to prevent
    // that.
    answerRelation(u"<r><relative_name>Other</relative_name><relative_version>9</relative_version></r>");
    manager.sendMessageToRelative(message);
    EXPECT_EQ(relationRequests, 1);
    ASSERT_EQ(toRelative().size(), 2u);
    EXPECT_EQ(toRelative()[1].receiverAppletID, u"Peer");
    EXPECT_EQ(toRelative()[1].receiverAppletVersion, u"");
}

TEST_F(RelativeTest, SendToRelativeBuildsAnAppletMessage) {
    answerRelation(u"<r><relative_name>Peer</relative_name><relative_version>1</relative_version></r>");
    // The last argument ends up in the async field of the record.
    manager.sendToRelative(u"Hello", u"<x/>", 1);
    ASSERT_EQ(toRelative().size(), 1u);
    EXPECT_EQ(toRelative()[0].receiverKind, u"Applet");
    EXPECT_EQ(toRelative()[0].receiverAppletID, u"Peer");
    EXPECT_EQ(toRelative()[0].payload, u"<x/>");
    EXPECT_EQ(toRelative()[0].async, 1);
}

// The forms go through the virtual operations, so a subclass that changes send or
// the relative lookup changes every form built on them.
class Rerouting : public ProcessMessageManager {
public:
    std::u16string send(AppletMessage &message) override {
        seen.push_back(message.receiverKind + u":" + message.messageName);
        return u"rerouted";
    }
    // Returns without calling send, so a message that takes this route leaves a "relative:" entry
    // and no entry from send.
    std::u16string sendMessageToRelative(AppletMessage &message) override {
        seen.push_back(u"relative:" + message.messageName);
        return u"relative";
    }
    std::vector<std::u16string> seen;
};

TEST(SendSlots, FormsGoThroughTheVirtualOperations) {
    Rerouting manager;
    // This manager has no send callback, so "rerouted" can only come from the override.
    EXPECT_EQ(manager.sendToCore(u"A", u""), u"rerouted");
    EXPECT_EQ(manager.sendToAppletAsync(u"P", u"1", u"B", u""), u"rerouted");
    EXPECT_EQ(manager.sendToRelative(u"C", u"", 0), u"relative");
    EXPECT_EQ(manager.seen, (std::vector<std::u16string>{u"Core:A", u"Applet:B", u"relative:C"}));
    EXPECT_EQ(manager.reservedHook(), nullptr);
}

TEST(CommandCenterClient, EmptyNameSendsNothing) {
    FakeHost host;
    HostChannel channel;
    channel.sendMessage = host.callbacks().sendMessage;
    CommandCenterClient client(&channel, AppletIdentity{u"id", u"1", u"i"});
    // An empty message name is refused before the channel is used; false is the sign of that.
    EXPECT_FALSE(client.sendToCommandCenter(u"", u"<p/>", u"", u"", u""));
    EXPECT_TRUE(host.sent().empty());
}

TEST(CommandCenterClient, SendsWithItsOwnIdentityWhateverTheAnswer) {
    FakeHost host;
    HostChannel channel;
    channel.sendMessage = host.callbacks().sendMessage;
    CommandCenterClient client(&channel, AppletIdentity{u"client", u"", u"ci"});
    // No answer, a failure text and an answer that is not to be freed all give true. The result
    // therefore says nothing about how the host received the message.
    for (const Answer &answer : {Answer::none(), Answer::of(u"Failure"), Answer::unfreed(u"")}) {
        host.clear();
        host.answerOthers(answer);
        EXPECT_TRUE(client.sendToCommandCenter(u"ZHDC.CmdCntr.registerMsg", u"<msgTypes/>", u"rid", u"rv", u"ri"));
        ASSERT_EQ(host.sent().size(), 1u);
        const SentMessage &sent = host.sent()[0];
        EXPECT_EQ(sent.version, 3);
        EXPECT_EQ(sent.receiverKind, u"CmdCtr");
        EXPECT_EQ(sent.receiverAppletID, u"rid");
        EXPECT_EQ(sent.receiverAppletVersion, u"rv");
        EXPECT_EQ(sent.receiverAppletInstanceID, u"ri");
        // Straight to the channel: an empty field of the client's identity stays empty.
        EXPECT_EQ(sent.senderAppletID, u"client");
        EXPECT_EQ(sent.senderAppletVersion, u"");
        EXPECT_EQ(sent.senderAppletInstanceID, u"ci");
        EXPECT_EQ(sent.messageName, u"ZHDC.CmdCntr.registerMsg");
        EXPECT_EQ(sent.payload, u"<msgTypes/>");
        EXPECT_EQ(sent.async, 1);
        EXPECT_EQ(sent.hostFlag1, 1);
        EXPECT_EQ(sent.hostFlag2, 0);
    }
    channel.sendMessage = nullptr;
    // Even without a callback the result is true, since the name is not empty.
    EXPECT_TRUE(client.sendToCommandCenter(u"Msg", u"", u"", u"", u""));
}

TEST(ResourcePath, IsTheAppletFolderJoinedWithResource) {
    ProcessMessageManager manager;
    EXPECT_EQ(manager.getResourcePath(), u"") << "an empty folder gives no path";
    manager.appletDIR = u"C:\\Apps\\Pellview";
    EXPECT_EQ(manager.getResourcePath(), u"C:\\Apps\\Pellview\\resource");
    // The folder already ends in a backslash, and the join must not add a second one.
    manager.appletDIR = u"C:\\Apps\\Pellview\\";
    EXPECT_EQ(manager.getResourcePath(), u"C:\\Apps\\Pellview\\resource");
}

}  // namespace
}  // namespace pellar
