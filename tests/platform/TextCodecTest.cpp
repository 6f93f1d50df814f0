// The UTF-16 and UTF-8 conversions that guard the XML library and the file system.

#include <ostream>

#include <gtest/gtest.h>

#include "platform/TextCodec.h"

namespace pellar {
namespace {

TEST(TextCodecTest, WellFormedTextRoundTrips) {
    // The third text sits on the edges of the encoding: U+007F and U+0080 part one byte from two,
    // U+07FF and U+0800 two from three, and U+D7FF and U+E000 enclose the surrogates. The fourth
    // holds the first and last code points that need four bytes and a surrogate pair.
    const std::u16string texts[] = {u"", u"plain", u"\u007F\u0080\u07FF\u0800\uD7FF\uE000\uFFFD\uFFFF",
                                    u"\U00010000\U0001F600\U0010FFFF", std::u16string(u"a\0b", 3),
                                    // U+0080 as the only non-ASCII unit: the first unit past ASCII.
                                    u"a\u0080b", u"\u0080"};
    for (const std::u16string &text : texts) {
        std::string utf8;
        ASSERT_TRUE(utf16ToUtf8(text, utf8));
        EXPECT_TRUE(isValidUtf8(utf8));
        // Filled beforehand, so a conversion that appended instead of replacing would fail the
        // comparison.
        std::u16string back = u"junk";
        ASSERT_TRUE(utf8ToUtf16(utf8, back));
        EXPECT_EQ(back, text);
    }
    std::string utf8;
    // A round trip alone would also pass if both directions shared an error, so the exact bytes
    // are checked too: two, three and four for these characters.
    ASSERT_TRUE(utf16ToUtf8(u"\u00E9\u4E2D\U0001F600", utf8));
    EXPECT_EQ(utf8, "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
    ASSERT_TRUE(utf16ToUtf8(u"a\u0080", utf8));
    EXPECT_EQ(utf8, "a\xC2\x80");
}

// Up to the first NUL, whatever follows it; a surrogate before it still refuses the text.
TEST(TextCodecTest, UpToFirstNulConvertsWhatTheServiceReads) {
    struct Case {
        std::u16string text;
        bool converts;
        std::string utf8;
    };
    // The last two rows differ in where the lone surrogate stands. After the NUL it is not looked
    // at and the text converts; before the NUL it refuses the whole text, and the "a" already
    // passed is not left in the output.
    const Case cases[] = {
        {u"", true, ""},
        {u"plain", true, "plain"},
        {std::u16string(u"a\0b", 3), true, "a"},
        {std::u16string(u"\0tail", 5), true, ""},
        {u"caf\u00e9 \U0001F600", true, "caf\xC3\xA9 \xF0\x9F\x98\x80"},
        {std::u16string{u'\u00e9', u'\0', char16_t(0xD800)}, true, "\xC3\xA9"},
        {std::u16string{u'a', char16_t(0xD800), u'\0'}, false, ""},
    };
    for (const Case &test : cases) {
        std::string utf8 = "junk";
        EXPECT_EQ(utf16ToUtf8UpToFirstNul(test.text, utf8), test.converts);
        EXPECT_EQ(utf8, test.utf8);
    }
}

TEST(TextCodecTest, UnpairedSurrogatesAreRefused) {
    // In turn: a high surrogate alone, a low one alone, a high one followed by an ordinary letter,
    // and a pair in the wrong order.
    const std::u16string texts[] = {std::u16string(1, char16_t(0xD800)), std::u16string(1, char16_t(0xDFFF)),
                                    std::u16string{u'a', char16_t(0xD800), u'b'},
                                    std::u16string{char16_t(0xDC00), char16_t(0xD800)}};
    for (const std::u16string &text : texts) {
        std::string utf8 = "junk";
        EXPECT_FALSE(utf16ToUtf8(text, utf8));
        EXPECT_EQ(utf8, "");
    }
}

// One malformed byte sequence with the text that the lossy conversion should make of it; the
// strict conversion refuses every row.
struct IllFormed {
    const char *why;
    std::string bytes;
    std::u16string lossy;  // with U+FFFD per maximal subpart
};

// Names the case in test output (the raw bytes would say nothing).
void PrintTo(const IllFormed &c, std::ostream *os) { *os << c.why; }

class IllFormedUtf8Test : public ::testing::TestWithParam<IllFormed> {};

TEST_P(IllFormedUtf8Test, IsRefusedOrReplaced) {
    const IllFormed &c = GetParam();
    EXPECT_FALSE(isValidUtf8(c.bytes));
    std::u16string strict = u"junk";
    EXPECT_FALSE(utf8ToUtf16(c.bytes, strict));
    EXPECT_EQ(strict, u"");
    // The marker shows the difference in contract: the lossy conversion appends to what is there,
    // whereas the strict one above empties its output on failure.
    std::u16string lossy = u">";
    appendUtf8AsUtf16Lossy(c.bytes, lossy);
    EXPECT_EQ(lossy, u">" + c.lossy);
}

// The number of U+FFFD depends on how far the bytes could still have begun a valid sequence. E4 B8
// is a proper start that breaks off, so it gives one; in E0 80 AF the second byte can never follow
// E0, so each byte is replaced by itself, giving three. An ASCII letter after a broken sequence is
// kept, as the "z" rows show.
INSTANTIATE_TEST_SUITE_P(Sequences, IllFormedUtf8Test,
                         ::testing::Values(IllFormed{"lone_continuation", "a\x80z", u"a\uFFFDz"},
                                           IllFormed{"overlong_slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
                                           IllFormed{"overlong_three_bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
                                           IllFormed{"encoded_surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
                                           IllFormed{"above_u10ffff", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
                                           IllFormed{"truncated_sequence", "\xE4\xB8", u"\uFFFD"},
                                           IllFormed{"truncated_then_ascii", "\xF0\x9F\x98z", u"\uFFFDz"},
                                           IllFormed{"invalid_lead_bytes", "\xF5\xFE\xFF", u"\uFFFD\uFFFD\uFFFD"}),
                         [](const ::testing::TestParamInfo<IllFormed> &testCase) {
                             return std::string(testCase.param.why);
                         });

TEST(TextCodecTest, UpToFirstNulCutsWhereCStringsWould) {
    // The length of 5 puts the NUL and "cd" into the text; without it the literal would already
    // end at "ab" and nothing would be left to cut.
    EXPECT_EQ(upToFirstNul(std::u16string(u"ab\0cd", 5)), u"ab");
    EXPECT_EQ(upToFirstNul(u"abc"), u"abc");
    EXPECT_EQ(upToFirstNul(std::u16string(u"\0", 1)), u"");
}

}  // namespace
}  // namespace pellar
