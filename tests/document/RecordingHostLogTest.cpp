// The recording host's log lines, as the exchanges compare them: each call's format
// rendered with its own arguments (read in order, none read twice or skipped), the
// dispatch warning's two texts kept behind its fixed format, and a null format kept as
// an empty line without reading any argument.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/document/RecordingHost.h"

namespace pellar::document {
namespace {

void logThrough(RecordingHost &host, const char16_t *format, auto... arguments) {
    host.callbacks().log(30, u"PellarAppBL", u"PELLAR_PANEL", u"", u"", format, arguments...);
}

TEST(RecordingHostLogTest, RendersEachLineWithItsOwnArguments) {
    RecordingHost host;
    const char16_t *none = nullptr;
    logThrough(host, u"Failed to load xml %s. system error:%d", u"a.xml", -2147483647 - 1);
    logThrough(host, u"com error:%x  system error:%d", 0x8007000eU, 5);
    logThrough(host, u"name %s, then %s", none, u"b");
    logThrough(host, u"plain text, 100% sure");
    logThrough(host, nullptr, u"never read");

    ASSERT_EQ(host.logs().size(), 5U);
    const std::vector<std::u16string> expected = {
        u"Failed to load xml a.xml. system error:-2147483648",
        u"com error:8007000e  system error:5",
        u"name (null), then b",
        u"plain text, 100% sure",
        u"",
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const LogLine &line = host.logs()[i];
        EXPECT_EQ(line.text, expected[i]) << "line " << i;
        EXPECT_EQ(line.level, 30) << "line " << i;
        EXPECT_EQ(line.module, u"PellarAppBL") << "line " << i;
        EXPECT_EQ(line.component, u"PELLAR_PANEL") << "line " << i;
        EXPECT_TRUE(line.trailingTexts.empty()) << "line " << i;
    }
    EXPECT_EQ(host.logs()[0].format, u"Failed to load xml %s. system error:%d");
    EXPECT_EQ(host.logs()[4].format, u"");
}

TEST(RecordingHostLogTest, KeepsTheDispatchWarningsTextsBehindItsFormat) {
    RecordingHost host;
    const char16_t *none = nullptr;
    logThrough(host, u"MethodNotFound", u"WARN: %s message is not defined", u"Nope");
    logThrough(host, u"MethodNotFound", u"WARN: %s message is not defined", none);

    ASSERT_EQ(host.logs().size(), 2U);
    EXPECT_EQ(host.logs()[0].text, u"MethodNotFound");
    EXPECT_EQ(host.logs()[0].trailingTexts, (std::vector<std::u16string>{u"WARN: %s message is not defined", u"Nope"}));
    EXPECT_EQ(host.logs()[1].trailingTexts, (std::vector<std::u16string>{u"WARN: %s message is not defined", u""}));
}

}  // namespace
}  // namespace pellar::document
