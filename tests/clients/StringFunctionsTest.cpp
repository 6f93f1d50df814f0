#include <string>

#include <gtest/gtest.h>

#include "clients/StringFunctions.h"

namespace pellar {
namespace {

struct ReplaceCase {
    std::u16string text;
    std::u16string search;
    std::u16string replacement;
    std::u16string expected;
};

TEST(ReplaceAllTest, ReplacesLeftToRightResumingAfterEachReplacement) {
    const ReplaceCase rows[] = {
        {u"en_US", u"_", u"-", u"en-US"},
        {u"Tab Name Here", u" ", u"", u"TabNameHere"},
        // A replacement that contains the search string is not scanned again.
        {u"aXa", u"a", u"aa", u"aaXaa"},
        // Matches do not overlap: "aaaa" holds two.
        {u"aaaa", u"aa", u"b", u"bb"},
        {u"no match", u"_", u"-", u"no match"},
        {u"", u"_", u"-", u""},
        // An empty search string matches nothing rather than looping.
        {u"text", u"", u"-", u"text"},
    };
    for (const ReplaceCase &row : rows) {
        std::u16string text = row.text;
        replaceAll(text, row.search, row.replacement);
        EXPECT_EQ(text, row.expected);
    }
}

TEST(TrimCharsTest, DropsLeadingAndTrailingMembersOfTheSetOnly) {
    const std::u16string separators = u"/\\";
    EXPECT_EQ(trimChars(u"Pellview\\", separators), u"Pellview");
    EXPECT_EQ(trimChars(u"\\/Pellview//", separators), u"Pellview");
    EXPECT_EQ(trimChars(u"a\\b", separators), u"a\\b");
    EXPECT_EQ(trimChars(u"/\\/", separators), u"");
    EXPECT_EQ(trimChars(u"", separators), u"");
    EXPECT_EQ(trimChars(u" x ", u""), u" x ");
}

}  // namespace
}  // namespace pellar
