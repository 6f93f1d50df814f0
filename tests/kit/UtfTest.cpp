// The kit's UTF-8 <-> UTF-16 conversions: well-formed text goes both ways unchanged,
// and every ill-formed part becomes one U+FFFD per longest piece that could have begun
// a sequence, as the platforms' text readers replace it.

#include <string>

#include <gtest/gtest.h>

#include "kit/Utf.h"

namespace pellar::kit {
namespace {

// Both texts are string objects and not plain pointers, so that a row can carry a NUL inside its
// text.
struct Conversion {
    const char *name;
    std::string utf8;
    std::u16string utf16;
};

TEST(Utf, WellFormedTextConvertsBothWaysUnchanged) {
    // The inner NUL row passes its length of 3, since a bare literal would end at the NUL and
    // leave only "a". U+FFFF is a noncharacter but still well formed, so it has to pass unchanged.
    const Conversion cases[] = {
        {"empty", "", u""},
        {"ascii", "plain <xml/>", u"plain <xml/>"},
        {"two bytes", "f\xC3\xBCr", u"f\u00FCr"},
        {"three bytes", "\xE4\xB8\xAD\xEF\xBF\xBF", u"\u4E2D\uFFFF"},
        {"four bytes as a surrogate pair", "\xF0\x9F\x98\x80", u"\U0001F600"},
        {"the last code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"an inner NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const Conversion &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toUtf16(c.utf8), c.utf16);
        EXPECT_EQ(toUtf8(c.utf16), c.utf8);
    }
}

TEST(Utf, EachIllFormedPartOfUtf8BecomesOneReplacement) {
    // How many replacements appear depends on how far the bytes could still have begun a valid
    // sequence. F0 9F 98 is a proper start of a four-byte form, so the three bytes give one
    // U+FFFD. After E0 only A0 to BF may follow, so in E0 80 80 the lead fails alone and each 80
    // fails again, which gives three.
    const Conversion cases[] = {
        {"lead byte before a non-continuation", "a\xC3(b", u"a\uFFFD(b"},
        {"byte that never starts a sequence", "\xFF\x80", u"\uFFFD\uFFFD"},
        {"overlong two-byte form", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte form", "\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"sequence cut short by text", "\xF0\x9F\x98x", u"\uFFFDx"},
        {"sequence cut short by the end", "ok\xE4\xB8", u"ok\uFFFD"},
    };
    for (const Conversion &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toUtf16(c.utf8), c.utf16);
    }
}

TEST(Utf, UnpairedSurrogatesBecomeReplacementsInUtf8) {
    // These three bytes are U+FFFD in UTF-8.
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(toUtf8(std::u16string(u"a") + char16_t(0xD800) + u"z"), "a" + replacement + "z");
    EXPECT_EQ(toUtf8(std::u16string(1, char16_t(0xDC00))), replacement);
    // A low surrogate followed by a high one is no pair, so each is replaced by itself.
    EXPECT_EQ(toUtf8(std::u16string{char16_t(0xDC00), char16_t(0xD800)}), replacement + replacement);
    EXPECT_EQ(toUtf8(std::u16string(1, char16_t(0xD83D))), replacement) << "a high surrogate at the end";
}

TEST(Utf, AppendUtf8WritesASurrogateInItsThreeByteForm) {
    std::string bytes;
    // 0xD800 splits into the bits 1101, 100000 and 000000, which gives the bytes ED A0 80.
    appendUtf8(bytes, 0xD800);
    appendUtf8(bytes, 0x1F600);
    EXPECT_EQ(bytes, "\xED\xA0\x80\xF0\x9F\x98\x80");
    // Each of the three surrogate bytes is replaced separately, while the four-byte form behind
    // them still reads correctly.
    EXPECT_EQ(toUtf16(bytes), u"\uFFFD\uFFFD\uFFFD\U0001F600") << "which no reader takes back";
}

TEST(Utf, NullTextsAreEmpty) {
    EXPECT_EQ(lengthOf(nullptr), 0u);
    EXPECT_EQ(copyOf(nullptr), u"");
    EXPECT_EQ(copyOf(u"ab\U0001F600"), u"ab\U0001F600");
}

TEST(Utf, PathsKeepTheirUnicodeNames) {
    // The name mixes a two-byte and a three-byte character, and it must survive the way into a
    // path and back in both encodings.
    const std::string name = "caf\xC3\xA9-\xE4\xB8\xAD";
    EXPECT_EQ(pathToUtf8(pathFromUtf8(name)), name);
    EXPECT_EQ(pathToUtf16(pathFromUtf16(u"caf\u00E9-\u4E2D")), u"caf\u00E9-\u4E2D");
}

TEST(Utf, TheLenientReadingTakesSurrogateFormsAndNothingIllFormed) {
    // Unlike toUtf16(), this reading accepts ED A0 80 and yields 0xD800. The interrupted row is
    // written as three literals because "\xE4a" would be taken as one longer hex escape.
    struct Case {
        const char *name;
        std::string text;
        std::size_t length;  // 0: no sequence starts there
        char32_t codePoint;
    } cases[] = {
        {"ascii", "a", 1, U'a'},
        {"two bytes", "\xC3\xBC", 2, 0xFC},
        {"a lone surrogate's three-byte form", "\xED\xA0\x80", 3, 0xD800},
        {"four bytes", "\xF0\x9F\x98\x80", 4, 0x1F600},
        {"a continuation byte alone", "\x80", 0, 0},
        {"overlong", "\xC0\xAF", 0, 0},
        {"overlong in three bytes", "\xE0\x80\xAF", 0, 0},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"cut off", "\xE4\xB8", 0, 0},
        {"interrupted",
         "\xE4"
         "a"
         "\xAD",
         0, 0},
    };
    for (const Case &c : cases) {
        char32_t codePoint = 0;
        EXPECT_EQ(readUtf8Lenient(c.text, 0, codePoint), c.length) << c.name;
        // A length of 0 means that nothing was read, so the code point is compared only for
        // accepted sequences.
        if (c.length != 0) {
            EXPECT_EQ(codePoint, c.codePoint) << c.name;
        }
    }
}

}  // namespace
}  // namespace pellar::kit
