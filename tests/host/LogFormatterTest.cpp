/*
 * Tests the formatter that turns a printf-like char16_t format and a va_list into text.
 */
#include <cstdarg>

#include <gtest/gtest.h>

#include "run/LogFormatter.h"

namespace pellar::host {
namespace {

// format takes a va_list, so this wrapper makes one from an ordinary call. Arguments have to fit
// their conversions by hand.
std::u16string formatted(const char16_t *format, ...) {
    std::va_list args;
    va_start(args, format);
    std::u16string out = LogFormatter::format(format, args);
    va_end(args);
    return out;
}

TEST(LogFormatter, FormatsTheConversionsOfTheHostContract) {
    EXPECT_EQ(formatted(u"Failed to load xml %s. system error:%d", u"C:\\x.xml", 2),
              u"Failed to load xml C:\\x.xml. system error:2");
    EXPECT_EQ(formatted(u"com error:%x  system error:%d", 0x80004005u, -7), u"com error:80004005  system error:-7");
    // The smallest int is written as a subtraction because 2147483648 does not fit an int.
    EXPECT_EQ(formatted(u"%X %u %i", 0xabcu, 4000000000u, -2147483647 - 1), u"ABC 4000000000 -2147483648");
    EXPECT_EQ(formatted(u"100%% done"), u"100% done");
    EXPECT_EQ(formatted(u"%s", static_cast<const char16_t *>(nullptr)), u"(null)");
    EXPECT_EQ(formatted(nullptr), u"(null format)");
}

TEST(LogFormatter, TextPassedAsAnArgumentIsNeverReadAsAFormat) {
    // The format is scanned once; conversions inside an inserted text are copied as they stand.
    EXPECT_EQ(formatted(u"%s", u"50% done %s%n%d"), u"50% done %s%n%d");
}

TEST(LogFormatter, UnknownConversionsArePrintedAndTakeNoArgument) {
    // Had one of the first three taken an argument, "text" would be used up before %s.
    EXPECT_EQ(formatted(u"%n %f %5d then %s", u"text"), u"%n %f %5d then text");
    EXPECT_EQ(formatted(u"ends with %"), u"ends with %");
}

TEST(LogFormatter, TheDispatchWarningCarriesItsFormatBehindTheMarker) {
    // With this marker as the format, the next argument is itself the format and "Nope" fills its
    // %s.
    EXPECT_EQ(formatted(LogFormatter::methodNotFound, u"WARN: %s message is not defined", u"Nope"),
              u"MethodNotFound: WARN: Nope message is not defined");
}

}  // namespace
}  // namespace pellar::host
