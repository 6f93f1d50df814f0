#include <gtest/gtest.h>

#include "FakeHost.h"
#include "boundary/HostChannel.h"

namespace pellar {
namespace {

using test::Answer;
using test::FakeHost;

class HostChannelTest : public ::testing::Test {
protected:
    HostChannelTest() { channel.sendMessage = host.callbacks().sendMessage; }

    FakeHost host;
    HostChannel channel;
    AppletMessage message;
};

TEST_F(HostChannelTest, WithoutSendCallbackNothingIsSent) {
    channel.sendMessage = nullptr;
    EXPECT_EQ(channel.send(message), u"");
    EXPECT_TRUE(host.sent().empty());
}

TEST_F(HostChannelTest, AnswerIsCopiedThenFreedOnce) {
    host.answer(u"Applet", u"Ping", Answer::of(u"pong"));
    message.receiverKind = u"Applet";
    message.messageName = u"Ping";
    // The fake host scribbles over an answer when it is freed: a copy taken after the
    // free would read "####".
    EXPECT_EQ(channel.send(message), u"pong");
    EXPECT_EQ(host.freeCalls(), 1);
    EXPECT_EQ(host.unknownFrees(), 0);
    EXPECT_EQ(host.unfreedAnswers(), 0u);
    ASSERT_EQ(host.sent().size(), 1u);
    EXPECT_TRUE(host.sent()[0].freeSlotReady);
    EXPECT_EQ(host.sent()[0].version, PELLARAPPBL_RECORD_VERSION);
}

TEST_F(HostChannelTest, AnswerWithoutFreeFunctionStaysTheHosts) {
    host.answerOthers(Answer::unfreed(u"kept"));
    EXPECT_EQ(channel.send(message), u"kept");
    // Freeing it would have been a free() of memory the host allocated with new[]:
    // the sanitizer build reports that as a mismatch.
    EXPECT_EQ(host.freeCalls() + host.unknownFrees(), 0);
}

TEST_F(HostChannelTest, NullAnswerIsEmptyAndFreesNothing) {
    host.answerOthers(Answer::none());
    EXPECT_EQ(channel.send(message), u"");
    EXPECT_EQ(host.freeCalls() + host.unknownFrees(), 0);
    EXPECT_EQ(host.sent().size(), 1u);
}

TEST_F(HostChannelTest, SendLeavesSenderFieldsAsTheyAre) {
    message.senderAppletID = u"own";
    channel.send(message);
    ASSERT_EQ(host.sent().size(), 1u);
    EXPECT_EQ(host.sent()[0].senderAppletID, u"own");
    EXPECT_EQ(host.sent()[0].senderAppletVersion, u"");
    EXPECT_EQ(host.sent()[0].receiverKind, u"Invalid");
}

TEST_F(HostChannelTest, CoreMessageIsAddressedToTheCore) {
    host.answer(u"Core", u"LoadApplet", Answer::of(u"loaded"));
    message.receiverKind = u"Applet";
    message.messageName = u"LoadApplet";
    EXPECT_EQ(channel.sendCoreMessage(message), u"loaded");
    EXPECT_EQ(message.receiverKind, u"Core");
    ASSERT_EQ(host.sent().size(), 1u);
    EXPECT_EQ(host.sent()[0].receiverKind, u"Core");
}

}  // namespace
}  // namespace pellar
