/*
 * Checks what ProcessMessageManager::launch takes over from its caller: callbacks, kept in the
 * manager's channel and, for logging, in the global xmlLogFunction, and the applet's identity and
 * folder, read from an XML text. Launch is expected to return 1 even when the text cannot be
 * parsed or the callbacks are null, so the cases look at the manager's fields instead. Several
 * cases launch twice, because values the second launch does not supply must survive from the
 * first.
 */
#include <string>

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "LaunchArguments.h"
#include "messaging/ProcessMessageManager.h"
#include "xml/XMLParser.h"
#include "xml/XmlLog.h"

namespace pellar {
namespace {

using test::FakeHost;
using test::launchArguments;

class LaunchTest : public ::testing::Test {
protected:
    // launch points this global at the host's log callback, and the host goes away with the
    // fixture.
    void TearDown() override { xmlLogFunction = nullptr; }

    void expectIdentity(const std::u16string &id, const std::u16string &version, const std::u16string &instance,
                        const std::u16string &dir) const {
        EXPECT_EQ(manager.identity.appletID, id);
        EXPECT_EQ(manager.identity.appletVersion, version);
        EXPECT_EQ(manager.identity.appletInstanceID, instance);
        EXPECT_EQ(manager.appletDIR, dir);
    }

    FakeHost host;
    ProcessMessageManager manager;
};

TEST_F(LaunchTest, StoresTheCallbacksAndPointsTheXmlLayerAtTheHost) {
    HostCallbacks callbacks = host.callbacks();
    int marker1 = 0;
    int marker2 = 0;
    // reserved1 and reserved2 get different addresses, so mixing up the two would be noticed.
    callbacks.reserved0 = &marker1;
    callbacks.reserved1 = &marker1;
    callbacks.reserved2 = &marker2;
    EXPECT_EQ(manager.launch(launchArguments(u"id", u"1.0", u"inst", u"/dir"), &callbacks), 1);
    EXPECT_EQ(manager.host.sendMessage, callbacks.sendMessage);
    EXPECT_EQ(manager.host.log, callbacks.log);
    EXPECT_EQ(manager.host.reserved1, &marker1);
    EXPECT_EQ(manager.host.reserved2, &marker2);
    EXPECT_EQ(manager.hostChannel(), &manager.host);
    EXPECT_EQ(xmlLogFunction, callbacks.log);

    // A later launch replaces what the earlier one stored.
    HostCallbacks silent{};
    // The element has no children, so this launch supplies callbacks only. Null members count as
    // values and replace what was stored, unlike a null pointer to the whole struct, which keeps
    // it.
    EXPECT_EQ(manager.launch(u"<CommandLineArguments/>", &silent), 1);
    EXPECT_EQ(manager.host.sendMessage, nullptr);
    EXPECT_EQ(manager.host.reserved1, nullptr);
    EXPECT_EQ(xmlLogFunction, nullptr);
    EXPECT_TRUE(host.sent().empty()) << "launch itself sends nothing";
}

TEST_F(LaunchTest, ReadsTheFourValues) {
    struct Case {
        const char *what;
        std::u16string text;
        std::u16string id, version, instance, dir;
    };
    // Each value is searched for on its own, not as part of one block. In the third case the first
    // block gives the id "first", but it has no version, so "v2" comes from the second block.
    const Case cases[] = {
        {"all four", launchArguments(u"Pellview_BL", u"2.5", u"i-1", u"C:\\Apps\\Pellview"), u"Pellview_BL", u"2.5",
         u"i-1", u"C:\\Apps\\Pellview"},
        {"below another element, other content ignored",
         u"<root><x>1</x><CommandLineArguments><appletDIR>/d</appletDIR><other>o</other>"
         u"<appletID>a</appletID></CommandLineArguments></root>",
         u"a", u"", u"", u"/d"},
        {"first in document order wins",
         u"<r><CommandLineArguments><appletID>first</appletID></CommandLineArguments>"
         u"<CommandLineArguments><appletID>second</appletID><appletVersion>v2</appletVersion>"
         u"</CommandLineArguments></r>",
         u"first", u"v2", u"", u""},
        {"values under other names are not read", u"<Arguments><appletID>no</appletID></Arguments>", u"", u"", u"",
         u""},
    };
    for (const Case &launch : cases) {
        SCOPED_TRACE(launch.what);
        // A new manager for each case: with a shared one, a value missing from the text would keep
        // the previous case's value instead of being empty.
        ProcessMessageManager fresh;
        EXPECT_EQ(fresh.launch(launch.text, &host.callbacks()), 1);
        EXPECT_EQ(fresh.identity.appletID, launch.id);
        EXPECT_EQ(fresh.identity.appletVersion, launch.version);
        EXPECT_EQ(fresh.identity.appletInstanceID, launch.instance);
        EXPECT_EQ(fresh.appletDIR, launch.dir);
    }
}

TEST_F(LaunchTest, ALaterLaunchOverwritesOnlyWhatItNames) {
    manager.launch(launchArguments(u"id", u"1.0", u"inst", u"/first"), &host.callbacks());
    // Present overwrites, even when empty; absent keeps.
    manager.launch(
        u"<CommandLineArguments><appletID>id2</appletID><appletVersion/>"
        u"</CommandLineArguments>",
        &host.callbacks());
    // The id was replaced, the version was emptied by <appletVersion/>, and the instance and
    // folder were not named, so they keep the values of the first launch.
    expectIdentity(u"id2", u"", u"inst", u"/first");
    EXPECT_TRUE(host.logs().empty()) << "a missing element is not worth a line";
}

TEST_F(LaunchTest, TextThatIsNotXmlKeepsTheIdentityAndLogsEachQuery) {
    manager.launch(launchArguments(u"id", u"1.0", u"inst", u"/dir"), &host.callbacks());
    // Plain words, no text at all and an element that is never closed all count as unparsable.
    for (const std::u16string text : {u"not xml", u"", u"<CommandLineArguments>"}) {
        host.clear();
        EXPECT_EQ(manager.launch(text, &host.callbacks()), 1);
        expectIdentity(u"id", u"1.0", u"inst", u"/dir");
        // One warning for each value looked up: id, version, instance and folder make four.
        ASSERT_EQ(host.logs().size(), 4u);
        for (const test::LogLine &line : host.logs()) {
            EXPECT_EQ(line.level, PELLARAPPBL_LOG_WARNING);
            EXPECT_EQ(line.module, u"DADEVezar");
            EXPECT_EQ(line.component, u"XMLParser");
            EXPECT_EQ(line.text, u"stringValueForXQuery ... XMLParser not Initialized ...");
        }
    }
}

TEST_F(LaunchTest, NullCallbacksKeepTheChannel) {
    manager.launch(u"<x/>", &host.callbacks());
    // The null pointer leaves the stored callbacks alone, yet the text is still read, as the new
    // id shows.
    EXPECT_EQ(manager.launch(launchArguments(u"id", u"", u"", u""), nullptr), 1);
    EXPECT_EQ(manager.host.sendMessage, host.callbacks().sendMessage);
    EXPECT_EQ(manager.identity.appletID, u"id");
}

}  // namespace
}  // namespace pellar
