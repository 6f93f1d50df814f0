// The XML layer's own reading of markup, before a service sees it: the limits a text or
// a file's bytes is checked against (portable, built on every platform; the Windows
// build applies them).

#include <random>
#include <string>

#include <gtest/gtest.h>

#include "kit/Utf.h"
#include "xml/DocumentLimits.h"
#include "xml/MarkupScan.h"

namespace pellar::xmlservice {
namespace {

std::u16string repeat(std::u16string_view piece, std::size_t times) {
    std::u16string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Only the start tag can be varied. The end tags are fixed, so `open` has to open exactly one
// element named e.
std::u16string nested(std::size_t depth, std::u16string_view open = u"<e>") {
    return repeat(open, depth) + repeat(u"</e>", depth);
}

// A start tag with count attributes, the first namespaces of them namespace
// declarations.
std::u16string tagWith(std::size_t count, std::size_t namespaces = 0, std::u16string_view end = u"/>") {
    // The running number keeps the names distinct, as a repeated attribute would be an error of
    // its own. For example, tagWith(3, 1) yields an e tag with xmlns:n0, a1 and a2, in that order.
    std::u16string tag = u"<e";
    for (std::size_t i = 0; i < count; ++i) {
        const std::u16string number = kit::toUtf16(std::to_string(i));
        tag += i < namespaces ? u" xmlns:n" + number + u"='urn:" + number + u"'" : u" a" + number + u"=\"v\"";
    }
    return tag + std::u16string(end);
}

// `passes` is the expected answer of textWithinLimits, and `why` names the case when it fails.
struct LimitCase {
    const char *why;
    std::u16string text;
    bool passes;
};

TEST(DocumentLimitsTest, TextsPassWithinTheLimitsAndWithoutADeclaration) {
    // Most cases come in pairs on either side of a limit. An empty element counts as a level: 255
    // open elements with one inside reach 256 and pass, 256 with one inside reach 257 and fail.
    // Namespace declarations count with the attributes. The 300 levels inside a comment, CDATA or
    // an instruction pass because that content is skipped, and fail once something ends the
    // section early. For the largest text, the r tags take 7 units, so maxTextUnits - 7 fills it
    // exactly and one more is refused.
    const LimitCase cases[] = {
        {"256 levels", nested(maxElementDepth), true},
        {"257 levels", nested(maxElementDepth + 1), false},
        {"257 levels with attributes", nested(maxElementDepth + 1, u"<e a='1' b=\"2\">"), false},
        {"255 levels and an empty element", repeat(u"<e>", 255) + u"<b/>" + repeat(u"</e>", 255), true},
        {"256 levels and an empty element", repeat(u"<e>", 256) + u"<b/>" + repeat(u"</e>", 256), false},
        {"256 levels and an empty element with attributes",
         repeat(u"<e>", 256) + u"<b a='1' b=\"/\" />" + repeat(u"</e>", 256), false},
        {"64 attributes", u"<r>" + tagWith(maxAttributes) + u"</r>", true},
        {"64 attributes and namespace declarations", tagWith(maxAttributes, 10, u"></e>"), true},
        {"65 attributes", u"<r>" + tagWith(maxAttributes + 1) + u"</r>", false},
        {"65 with namespace declarations", tagWith(maxAttributes + 1, 2, u"></e>"), false},
        {"65 namespace declarations", tagWith(maxAttributes + 1, maxAttributes + 1, u"></e>"), false},
        {"\"=\" in values and text", u"<r a='" + repeat(u"=", 100) + u"'>" + repeat(u"=", 100) + u"</r>", true},
        {"siblings do not add up", u"<r>" + repeat(u"<e></e><f/>", 1000) + u"</r>", true},
        {"empty elements do not nest", u"<r>" + repeat(u"<e/>", 1000) + u"</r>", true},
        {"empty element with attributes", u"<r>" + repeat(u"<e a='/'/>", 1000) + u"</r>", true},
        {"\">\" in a quoted value", repeat(u"<e a='>' b=\"/>\">", 200) + repeat(u"</e>", 200), true},
        // "<" ends a value for a parser that reads on after the error: what follows is
        // markup to it.
        {"\"<\" in a quoted value", u"<r a='<!DOCTYPE r>'/>", false},
        {"\"<\" in a quoted value hides a tag", u"<r a=\"" + tagWith(maxAttributes + 1, 0, u">") + u"\"/>", false},
        {"\"<\" in a start tag", u"<r a='1' <e/></r>", false},
        {"a control character cuts a comment short", u"<r><!-- \u0001 " + nested(300) + u" --></r>", false},
        {"a control character cuts CDATA short", u"<r><![CDATA[\u0008" + tagWith(100) + u"]]></r>", false},
        {"an instruction without a target", u"<r><?" + tagWith(100) + u"?></r>", false},
        {"an instruction without a target, a space first", u"<r><? p " + nested(300) + u"?></r>", false},
        {"an instruction whose target starts outside ASCII", u"<r><?\u00E9t " + nested(300) + u"?></r>", true},
        {"an instruction whose target starts with a character names cannot", u"<r><?\u00D7 " + nested(300) + u"?></r>",
         false},
        {"a comment larger than a parser reads whole",
         u"<r><!--" + std::u16string(MarkupScan::maxSectionUnits + 1, u'x') + u"--></r>", false},
        {"markup in comments", u"<r><!--" + nested(300) + u"<!DOCTYPE r>--></r>", true},
        {"markup in CDATA", u"<r><![CDATA[" + nested(300) + u"<!DOCTYPE r>]]></r>", true},
        {"markup in an instruction", u"<r><?p " + nested(300) + u"<!x?></r>", true},
        {"document type first", u"<!DOCTYPE r><r/>", false},
        {"document type after declaration, comment, instruction, space",
         u"\uFEFF<?xml version='1.0'?>\r\n<!-- c --><?p x?>\t<!DOCTYPE r [<!ENTITY e 'x'>]><r>&e;</r>", false},
        {"declaration after the root (no document anyway)", u"<r/><!DOCTYPE r>", false},
        {"cut short", u"<r a='>", true},
        {"a declaration naming UTF-16", u"<?xml version='1.0' encoding='UTF-16'?><r/>", true},
        {"a declaration naming UTF-7", u"<?xml version='1.0' encoding='UTF-7'?><r/>", false},
        {"largest text", u"<r>" + std::u16string(maxTextUnits - 7, u'x') + u"</r>", true},
        {"one unit more", u"<r>" + std::u16string(maxTextUnits - 6, u'x') + u"</r>", false},
    };
    // Passing means only that no limit is broken, not that the text is well formed: the text cut
    // short inside a value passes.
    for (const LimitCase &c : cases) {
        EXPECT_EQ(textWithinLimits(c.text), c.passes) << c.why;
    }
}

TEST(DocumentLimitsTest, FilesAreReadInTheirEncodingOrRefused) {
    // Both strings consist of ASCII alone, which lets them serve as UTF-8 unchanged and be widened
    // to UTF-16 below.
    const std::string deep = kit::toUtf8(nested(maxElementDepth + 1));
    const std::string fine = kit::toUtf8(nested(maxElementDepth));
    // Widens ASCII by setting a zero byte before each character for big-endian or after it for
    // little-endian: "<" becomes 00 3C or 3C 00. It adds no byte order mark, so cases that want
    // one put it in front.
    const auto utf16 = [](const std::string &ascii, bool bigEndian) {
        std::string bytes;
        for (const char c : ascii) {
            bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        }
        return bytes;
    };
    // A file passes when its encoding can be settled and its markup then keeps the limits. The
    // declared name must fit the bytes: UTF-16 is accepted in a file of two-byte units but refused
    // in one of single bytes. Literals containing NUL bytes carry an explicit length, or they
    // would end at the first NUL. The UTF-32LE case needs care because its mark, FF FE 00 00,
    // begins with the UTF-16 little-endian mark. An empty file is refused.
    const struct {
        const char *why;
        std::string bytes;
        bool passes;
    } cases[] = {
        {"UTF-8", fine, true},
        {"UTF-8 too deep", deep, false},
        {"UTF-8 mark and space", "\xEF\xBB\xBF \r\n" + fine, true},
        {"UTF-8 mark, too deep", "\xEF\xBB\xBF" + deep, false},
        {"single-byte code page", "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>", true},
        {"document type", "<?xml version='1.0'?><!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>", false},
        {"UTF-16 little-endian with mark", "\xFF\xFE" + utf16(fine, false), true},
        {"UTF-16 big-endian with mark, too deep", "\xFE\xFF" + utf16(deep, true), false},
        {"UTF-16 without mark, too deep", utf16(deep, false), false},
        {"UTF-16 without mark, document type", utf16("<!DOCTYPE a><a/>", true), false},
        {"not starting with markup (EBCDIC)", "Lo\xA7\x94\x93", false},
        {"UTF-8 declared", "<?xml version='1.0' encoding = \"UTF-8\" ?>" + fine, true},
        {"US-ASCII declared", "<?xml version='1.0' encoding='us-ascii'?>" + fine, true},
        {"ISO-8859-2 declared", "<?xml version='1.0' encoding='ISO-8859-2'?><a>\xB1</a>", true},
        {"windows-1252 declared", "<?xml version='1.0' encoding='Windows-1252'?><a>\x80</a>", true},
        {"UTF-8 declared, too deep", "<?xml version='1.0' encoding='utf-8'?>" + deep, false},
        // "<!DOCTYPE a><a/>" in UTF-7: its markup is no ASCII.
        {"UTF-7", "<?xml version=\"1.0\" encoding=\"UTF-7\"?>+ADwAIQBEAE8AQwBUAFkAUABFACAAYQA+ADwAYQAvAD4-", false},
        {"a loose spelling", "<?xml version='1.0' encoding='utf07__'?><a/>", false},
        {"ISO-2022-JP", "<?xml version='1.0' encoding='ISO-2022-JP'?><a>\x1B$B</>\x1B(B</a>", false},
        {"EBCDIC declared", "<?xml version='1.0' encoding='IBM037'?><a/>", false},
        {"UCS-4 declared", "<?xml version='1.0' encoding='UCS-4'?><a/>", false},
        {"an encoding that cannot be read", "<?xml version='1.0' encoding=UTF-7?><a/>", false},
        {"two encodings", "<?xml version='1.0' encoding='UTF-8' encoding='UTF-7'?><a/>", false},
        {"UTF-16 declared in single bytes", "<?xml version='1.0' encoding='UTF-16'?><a/>", false},
        {"UTF-16 declaring UTF-16", "\xFF\xFE" + utf16("<?xml version='1.0' encoding='UTF-16'?>" + fine, false), true},
        {"UTF-16 declaring UTF-7", "\xFF\xFE" + utf16("<?xml version='1.0' encoding='UTF-7'?><a/>", false), false},
        {"UTF-32LE with its mark", "\xFF\xFE" + std::string("\0\0<\0\0\0!\0\0\0D\0\0\0", 14), false},
        {"UCS-4 little-endian", std::string("<\0\0\0a\0\0\0/\0\0\0>\0\0\0", 16), false},
        {"UCS-4 big-endian", std::string("\0\0\0<\0\0\0a\0\0\0/\0\0\0>", 16), false},
        {"UCS-4 in the unusual orders", std::string("\0<\0\0\0a\0\0", 8), false},
        {"an instruction target beyond ASCII in UTF-8", "<r><?\xC3\xA9t <a><a>?></r>", true},
        {"an instruction target no name begins with, in UTF-8", "<r><?\xC3\x97 " + kit::toUtf8(tagWith(100)) + "?></r>",
         false},
        {"an instruction target beyond ASCII in a code page",
         "<?xml version='1.0' encoding='windows-1250'?><r><?\xE9t?></r>", false},
        {"65 attributes", "<r>" + kit::toUtf8(tagWith(maxAttributes + 1)) + "</r>", false},
        {"256 levels and an empty element", kit::toUtf8(repeat(u"<e>", 256) + u"<b/>" + repeat(u"</e>", 256)), false},
        {"NUL bytes that are not UTF-16", std::string("<a>\0\0\0</a>", 10), false},
        {"empty", "", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(fileWithinLimits(c.bytes), c.passes) << c.why;
    }
}

// The one-pass narrowing of a payload reads its markup as the scan does unit by unit:
// random texts of markup's pieces, cut anywhere (so that blocks end anywhere in them
// and a run starts in any state), narrowed in two calls, against a scan that steps
// each unit up to the first NUL or unit above ASCII.
TEST(DocumentLimitsTest, NarrowingReadsMarkupAsTheScanDoes) {
    // Whole delimiters stand beside their single characters, so that sections open and close often
    // and are also left half written, or put together from pieces.
    const std::u16string_view markup[] = {
        u"<",         u">",     u"/",        u"=",         u"\"",  u"'",    u"!",    u"?",
        u"-",         u"[",     u"]",        u" ",         u"\t",  u"\n",   u"\x01", u"<e",
        u"</e>",      u"<!--",  u"-->",      u"<![CDATA[", u"]]>", u"<?p ", u"?>",   u"<!DOCTYPE r [",
        u"<!ENTITY ", u"a='1'", u"b=\"2\" ", u"/>",
    };
    // The 16-unit piece makes longer runs without markup between the delimiters.
    const std::u16string_view plain[] = {u"a", u"e x", u"0123456789abcdef"};
    const std::u16string_view stops[] = {u"\u00e9", u"\u4e00", u"\uffff", u"\0"};
    // The seed is fixed and std::mt19937 yields the same sequence everywhere, so a failing round
    // comes back on the next run.
    std::mt19937 random(27);
    for (int round = 0; round < 4000; ++round) {
        std::u16string text;
        const std::size_t count = random() % 60;
        for (std::size_t i = 0; i < count; ++i) {
            // Of the 50 values, 0 picks a stop, 1 to 19 plain text and 20 to 49 markup. Stops are
            // kept rare so that many texts run on for a while before one ends the ASCII part.
            const auto kind = random() % 50;
            text += kind == 0   ? stops[random() % std::size(stops)]
                    : kind < 20 ? plain[random() % std::size(plain)]
                                : markup[random() % std::size(markup)];
        }
        // The cut may fall at either end, which makes one of the two calls work on an empty range.
        // Adding 1 also keeps the divisor from being zero when the text is empty.
        const std::size_t cut = random() % (text.size() + 1);
        SCOPED_TRACE(kit::toUtf8(text) + " cut at " + std::to_string(cut));

        MarkupScan narrowed(MarkupScan::NameStarts::assumed);
        // One byte for each unit, filled with FF, a value no ASCII unit narrows to, so a byte that
        // was skipped shows up in the comparison below.
        std::string bytes(text.size(), '\xFF');
        const char16_t *const begin = text.data();
        const char16_t *stop = narrowed.narrowAscii(begin, begin + cut, bytes.data());
        // narrowAscii returns the place where it stopped. Only if that is the cut does the second
        // call go on, with the same scan, so that the state reached in the first part carries
        // over. The output continues at offset `cut` because each unit so far gave one byte.
        if (stop == begin + cut) {
            stop = narrowed.narrowAscii(stop, begin + text.size(), bytes.data() + cut);
        }

        // The reference is a second scan built with the same setting, fed one unit at a time and
        // stopping by the same rule: at a NUL or at a unit of 0x80 or above.
        MarkupScan stepped(MarkupScan::NameStarts::assumed);
        std::size_t ascii = 0;
        for (; ascii < text.size() && text[ascii] != 0 && text[ascii] < 0x80; ++ascii) {
            stepped.step(text[ascii]);
        }
        // Asserted first, since the next two comparisons mean little if the two readings ended at
        // different places.
        ASSERT_EQ(static_cast<std::size_t>(stop - begin), ascii);
        // Only the bytes before the stop are compared; what the buffer holds after it is left
        // open.
        EXPECT_EQ(bytes.substr(0, ascii), kit::toUtf8(text.substr(0, ascii)));
        // Comparing the scans themselves catches a state that went astray even where the bytes and
        // the stopping place agree.
        EXPECT_TRUE(narrowed == stepped);
    }
}

}  // namespace
}  // namespace pellar::xmlservice
