/*
 * Sends "DumpUILogs" payloads to the started applet and checks the log line each one leaves. The
 * text of a logInfo directly inside a root xmldata is decoded and logged; any other payload here
 * still gives one line, with empty text. The caller gets an empty answer in each case, and no
 * message is sent.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PanelTestSupport.h"

namespace pellar::test {
namespace {

using PanelLogForwardingTest = PanelTest;

TEST_F(PanelLogForwardingTest, WritesTheUIsTextAsOneLineAndAnswersEmpty) {
    start();
    const std::pair<std::u16string, std::u16string> rows[] = {
        {u"<xmldata><logInfo>50% done</logInfo></xmldata>", u"50% done"},
        // Conversions in the text are written as they are and read no arguments.
        {u"<xmldata><logInfo>%s%n%d %x%%</logInfo></xmldata>", u"%s%n%d %x%%"},
        {u"<xmldata><logInfo>a &amp; b &lt; c</logInfo></xmldata>", u"a & b < c"},
        {u"<other><logInfo>wrong root</logInfo></other>", u""},
        {u"<root><xmldata><logInfo>not at the top</logInfo></xmldata></root>", u""},
        {u"<xmldata/>", u""},
        {u"not xml", u""},
        {u"", u""},
    };
    for (const auto &[payload, expected] : rows) {
        SCOPED_TRACE(kit::toUtf8(payload));
        host.clear();
        const Reply reply = process(u"DumpUILogs", payload);
        // The answer must be an empty string and not a null pointer, so the pointer is checked
        // besides the text.
        EXPECT_NE(reply.pointer, nullptr);
        EXPECT_TRUE(reply.text.empty());

        const std::vector<LogLine> lines = panelLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, PELLARAPPBL_LOG_BUILD_FAULT);
        // The UI's text travels as the argument of a fixed "%s", which is why a "%n" inside it
        // stays plain text.
        EXPECT_EQ(lines[0].format, u"%s");
        EXPECT_EQ(lines[0].text, expected);
        EXPECT_TRUE(lines[0].text1.empty());
        EXPECT_TRUE(lines[0].text2.empty());
        EXPECT_TRUE(host.sent().empty());
    }
}

}  // namespace
}  // namespace pellar::test
