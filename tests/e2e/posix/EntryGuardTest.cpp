// Nothing thrown inside the applet leaves an entry point: a host callback that throws
// stands in for any failure inside the applet; nothing crosses back to the host, which
// gets the answer for an unusable request and a fault line, and the applet still serves.

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "LibraryTest.h"

namespace pellar::test {
namespace {

using EntryGuardTest = LibraryTest;

const std::u16string launchText = launchArguments(u"Pellview_BL", u"1.0", u"inst-1", u"/opt/Pellview");

TEST_F(EntryGuardTest, NoExceptionLeavesAnEntryPoint) {
    host.respond(u"CmdCtr", u"*", [](const SentMessage &) -> Answer { throw std::runtime_error("host broke"); });
    EXPECT_EQ(initialize(launchText), 0);
    ASSERT_FALSE(host.logsAt(PELLARAPPBL_LOG_FAULT).empty());
    EXPECT_EQ(host.logsAt(PELLARAPPBL_LOG_FAULT).back().text, u"initialize failed: host broke");
    EXPECT_EQ(host.logsAt(PELLARAPPBL_LOG_FAULT).back().module, u"PellarAppBL");

    host.clear();
    host.respond(u"Core", u"LoadApplet", [](const SentMessage &) -> Answer { throw std::logic_error("core gone"); });
    const Reply reply = process(u"Init", u"<init/>");
    EXPECT_EQ(reply.text, u"");
    EXPECT_EQ(reply.freeFunction, nullptr);
    ASSERT_EQ(host.logsAt(PELLARAPPBL_LOG_FAULT).size(), 1u);
    EXPECT_EQ(host.logsAt(PELLARAPPBL_LOG_FAULT)[0].text, u"processMessage failed: core gone");

    host.clear();
    host.onLog = [](const LogLine &line) {
        if (line.format == u"Finalize called: %s") {
            throw std::runtime_error("log broke");
        }
    };
    EXPECT_EQ(finalize(u"bye"), 0);
    ASSERT_EQ(host.logsAt(PELLARAPPBL_LOG_FAULT).size(), 1u);
    EXPECT_EQ(host.logsAt(PELLARAPPBL_LOG_FAULT)[0].text, u"finalize failed: log broke");
    host.onLog = nullptr;
    EXPECT_EQ(process(u"OnUIQuit").text, u"0") << "the applet still serves after a failure";
}

}  // namespace
}  // namespace pellar::test
