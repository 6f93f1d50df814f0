// The launch arguments as the applet's identity, seen from the host: the sender fields
// of what the set-up sends.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LibraryTest.h"
#include "RecordTexts.h"
#include "kit/Utf.h"

namespace pellar::test {
namespace {

using LaunchIdentityTest = LibraryTest;

// The set-up's first two messages: the command-center registration (sent with the
// client's copy of the identity) and the client-ID request (filled in by send).
void expectSender(const FakeHost &host, const std::u16string &id, const std::u16string &version,
                  const std::u16string &instance) {
    // A second set-up on the same host needs host.clear() first, because the counts below demand
    // exactly one message of each name and sentNamed would also return those of the earlier
    // set-up.
    const std::vector<SentMessage> registration = host.sentNamed(u"ZHDC.CmdCntr.registerMsg");
    const std::vector<SentMessage> clientID = host.sentNamed(u"getIDVClientID");
    ASSERT_EQ(registration.size(), 1u);
    ASSERT_EQ(clientID.size(), 1u);
    // Both messages are compared because they take their sender from different places; a change
    // reaching only one of them shows up here.
    for (const SentMessage &sent : {registration[0], clientID[0]}) {
        EXPECT_TRUE(hasTexts(
            sent, {{"senderAppletID", id}, {"senderAppletVersion", version}, {"senderAppletInstanceID", instance}}));
    }
}

TEST_F(LaunchIdentityTest, TheLaunchArgumentsBecomeTheSender) {
    EXPECT_EQ(initialize(launchArguments(u"Pellview_BL", u"2.0", u"inst-42", u"/opt/Pellview")), 0);
    expectSender(host, u"Pellview_BL", u"2.0", u"inst-42");

    const SentMessage registration = host.sentNamed(u"ZHDC.CmdCntr.registerMsg")[0];
    EXPECT_EQ(registration.version, 3);
    EXPECT_EQ(registration.receiverKind, u"CmdCtr");
    EXPECT_EQ(registration.async, 1);
    EXPECT_EQ(registration.hostFlag1, 1);
    // One check covers the four remaining flags: with none of them negative, the sum is 0 only
    // when each is 0.
    EXPECT_EQ(registration.hostFlag2 + registration.hostFlag3 + registration.hostFlag4 + registration.hostFlag5, 0);

    const SentMessage clientID = host.sentNamed(u"getIDVClientID")[0];
    EXPECT_EQ(clientID.version, 3);
    EXPECT_TRUE(hasTexts(clientID, {{"receiverKind", u"Applet"}, {"receiverAppletID", u"HXContainer_BL"}}));
    // Unlike the registration, this request is not asynchronous: the set-up goes on with its
    // answer, which later turns up as x-product in the search address.
    EXPECT_EQ(clientID.async, 0);
    EXPECT_EQ(clientID.hostFlag1, 1);
    EXPECT_EQ(clientID.hostFlag2 + clientID.hostFlag3 + clientID.hostFlag4 + clientID.hostFlag5, 0);
    // Covers whatever else the set-up sent as well, with the message name printed to tell which
    // one failed.
    for (const SentMessage &sent : host.sent()) {
        EXPECT_EQ(sent.nullTexts, 0u) << kit::toUtf8(sent.messageName);
        EXPECT_TRUE(sent.freeSlotReady) << kit::toUtf8(sent.messageName);
    }
}

TEST_F(LaunchIdentityTest, ArgumentsAreFoundAtAnyDepthFirstOneWins) {
    // Each field is looked up on its own, not taken from one chosen block. The appletID is in both
    // blocks and the earlier one in the text gives "first", the version is only in the nested
    // block, and the instance "i2" comes from the second block although its appletID lost.
    initialize(
        u"<host><session><CommandLineArguments><appletID>first</appletID>"
        u"<appletVersion>1</appletVersion></CommandLineArguments></session>"
        u"<CommandLineArguments><appletID>second</appletID><appletInstanceID>i2</appletInstanceID>"
        u"</CommandLineArguments></host>");
    expectSender(host, u"first", u"1", u"i2");
}

TEST_F(LaunchIdentityTest, ALaterInitializeOverwritesOnlyWhatItNames) {
    initialize(launchArguments(u"Pellview_BL", u"1.0", u"inst-1", u"/opt/Pellview"));
    // Without this, expectSender would count two messages of each name.
    host.clear();
    initialize(u"<CommandLineArguments><appletInstanceID>inst-2</appletInstanceID></CommandLineArguments>");
    expectSender(host, u"Pellview_BL", u"1.0", u"inst-2");
}

TEST_F(LaunchIdentityTest, TextThatIsNotXmlKeepsTheIdentityAndTheSetUpGoesOn) {
    initialize(u"appletID=Pellview_BL");
    // Nothing was set before, so the kept identity is three empty strings, and both messages still
    // go out.
    expectSender(host, u"", u"", u"");
    // Right behind the entry line, one line for each of the four launch queries.
    ASSERT_GE(host.logs().size(), 5u);
    EXPECT_EQ(host.logs()[0].text, u"Initialize called: appletID=Pellview_BL");
    // Index 0 is the entry line, so the warnings are at 1 to 4, which the size check of 5 makes
    // valid to read.
    for (std::size_t index = 1; index <= 4; ++index) {
        const LogLine &line = host.logs()[index];
        EXPECT_EQ(line.level, PELLARAPPBL_LOG_WARNING);
        EXPECT_EQ(line.module, u"DADEVezar");
        EXPECT_EQ(line.component, u"XMLParser");
        EXPECT_EQ(line.text, u"stringValueForXQuery ... XMLParser not Initialized ...");
    }

    host.clear();
    initialize(launchArguments(u"Pellview_BL", u"1.0", u"inst-1", u""));
    host.clear();
    // Empty text names no field, so the identity of the call before stays, and the set-up messages
    // are sent again with it.
    initialize(u"");
    expectSender(host, u"Pellview_BL", u"1.0", u"inst-1");
}

}  // namespace
}  // namespace pellar::test
