// The one reading of the log callback's format: the three conversions of the contract,
// every other directive rendered as written and reported, and the dispatch warning's
// two trailing texts.
#include <cstdarg>

#include <gtest/gtest.h>

#include "kit/LogFormat.h"

namespace pellar::kit {
namespace {

LogText rendered(const char16_t *format, ...) {
    std::va_list args;
    va_start(args, format);
    LogText line = LogFormat::render(format, &args);
    va_end(args);
    return line;
}

TEST(LogFormat, RendersTheThreeConversionsOfTheContract) {
    EXPECT_EQ(rendered(u"Failed to load xml %s. system error:%d", u"C:\\x.xml", 2).text,
              u"Failed to load xml C:\\x.xml. system error:2");
    EXPECT_EQ(rendered(u"com error:%x  system error:%d", 0x80004005u, -7).text, u"com error:80004005  system error:-7");
    EXPECT_EQ(rendered(u"%d %x", -2147483647 - 1, 0xABCu).text, u"-2147483648 abc");
    const LogText kept = rendered(u"%s then %s", u"a", u"b");
    EXPECT_TRUE(kept.breaches.empty());
    EXPECT_EQ(kept.readable, kept.text);
    EXPECT_TRUE(kept.trailingTexts.empty());
}

TEST(LogFormat, TextPassedAsAnArgumentIsNeverReadAsAFormat) {
    const LogText line = rendered(u"%s", u"50% done %s%n%d%%");
    EXPECT_EQ(line.text, u"50% done %s%n%d%%");
    EXPECT_TRUE(line.breaches.empty());
}

TEST(LogFormat, OtherDirectivesAreRenderedAsWrittenTakeNoArgumentAndAreReported) {
    struct Case {
        const char16_t *format;
        const char16_t *text;
        std::vector<std::u16string> breaches;
    } cases[] = {
        {u"100%% done", u"100%% done", {u"%%"}},
        {u"%i %u %X", u"%i %u %X", {u"%i", u"%u", u"%X"}},
        {u"%n %f %5d then %s", u"%n %f %5d then text", {u"%n", u"%f", u"%5"}},
        {u"ends with %", u"ends with %", {u"%"}},
    };
    for (const Case &c : cases) {
        // Every case passes one text: only a %s of the contract may take it.
        const LogText line = rendered(c.format, u"text");
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.breaches, c.breaches);
    }
    EXPECT_EQ(rendered(nullptr).breaches, std::vector<std::u16string>{u"(null format)"});
}

TEST(LogFormat, NullTextArgumentsAreShownAndCounted) {
    const LogText line = rendered(u"%s|%s", static_cast<const char16_t *>(nullptr), u"x");
    EXPECT_EQ(line.text, u"(null)|x");
    EXPECT_EQ(line.nullTexts, 1);
}

TEST(LogFormat, TheDispatchWarningKeepsItsTwoTrailingTexts) {
    const LogText line = rendered(LogFormat::methodNotFound, u"WARN: %s message is not defined", u"Nope");
    EXPECT_EQ(line.text, u"MethodNotFound");
    EXPECT_EQ(line.trailingTexts, (std::vector<std::u16string>{u"WARN: %s message is not defined", u"Nope"}));
    EXPECT_EQ(line.readable, u"MethodNotFound: WARN: Nope message is not defined");
    EXPECT_TRUE(line.breaches.empty());
    // A name that looks like a format is still only a text.
    EXPECT_EQ(rendered(LogFormat::methodNotFound, u"WARN: %s message is not defined", u"%d%%").readable,
              u"MethodNotFound: WARN: %d%% message is not defined");
    // A readable format that asks for more than the name is a breach, not a read.
    const LogText greedy = rendered(LogFormat::methodNotFound, u"%s %s %d", u"n");
    EXPECT_EQ(greedy.readable, u"MethodNotFound: n %s %d");
    EXPECT_EQ(greedy.breaches, (std::vector<std::u16string>{u"%s", u"%d"}));
}

}  // namespace
}  // namespace pellar::kit
