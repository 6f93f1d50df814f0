// The Windows XML layer's own reading of markup: the limits a text or a file's bytes
// is checked against before the service sees it, an attribute read from serialised
// markup, and which failure statuses of the service are allocation failures.

#ifdef _WIN32

#include <new>
#include <string>
#include <windows.h>

#include <gtest/gtest.h>

#include "kit/Utf.h"
#include "xml/windows/ComStatus.h"
#include "xml/windows/DocumentLimits.h"
#include "xml/windows/StartTagAttribute.h"

namespace pellar::xmlservice {
namespace {

std::u16string repeat(std::u16string_view piece, std::size_t times) {
    std::u16string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

std::u16string nested(std::size_t depth, std::u16string_view open = u"<e>") {
    return repeat(open, depth) + repeat(u"</e>", depth);
}

struct LimitCase {
    const char *why;
    std::u16string text;
    bool passes;
};

TEST(DocumentLimitsTest, TextsPassUnlessTooDeepTooLargeOrDeclaringADocumentType) {
    const LimitCase cases[] = {
        {"256 levels", nested(maxElementDepth), true},
        {"257 levels", nested(maxElementDepth + 1), false},
        {"257 levels with attributes", nested(maxElementDepth + 1, u"<e a='1' b=\"2\">"), false},
        {"siblings do not add up", u"<r>" + repeat(u"<e></e><f/>", 1000) + u"</r>", true},
        {"empty elements do not nest", u"<r>" + repeat(u"<e/>", 1000) + u"</r>", true},
        {"empty element with attributes", u"<r>" + repeat(u"<e a='/'/>", 1000) + u"</r>", true},
        {"markup in a quoted value", repeat(u"<e a='>' b=\"<!DOCTYPE\">", 200) + repeat(u"</e>", 200), true},
        {"markup in comments", u"<r><!--" + nested(300) + u"<!DOCTYPE r>--></r>", true},
        {"markup in CDATA", u"<r><![CDATA[" + nested(300) + u"<!DOCTYPE r>]]></r>", true},
        {"markup in an instruction", u"<r><?p " + nested(300) + u"<!x?></r>", true},
        {"document type first", u"<!DOCTYPE r><r/>", false},
        {"document type after declaration, comment, instruction, space",
         u"\uFEFF<?xml version='1.0'?>\r\n<!-- c --><?p x?>\t<!DOCTYPE r [<!ENTITY e 'x'>]><r>&e;</r>", false},
        {"declaration after the root (no document anyway)", u"<r/><!DOCTYPE r>", false},
        {"cut short", u"<r a='>", true},
        {"largest text", u"<r>" + std::u16string(maxTextUnits - 7, u'x') + u"</r>", true},
        {"one unit more", u"<r>" + std::u16string(maxTextUnits - 6, u'x') + u"</r>", false},
    };
    for (const LimitCase &c : cases) {
        EXPECT_EQ(textWithinLimits(c.text), c.passes) << c.why;
    }
}

TEST(DocumentLimitsTest, FilesAreReadInTheirEncodingOrRefused) {
    const std::string deep = kit::toUtf8(nested(maxElementDepth + 1));
    const std::string fine = kit::toUtf8(nested(maxElementDepth));
    const auto utf16 = [](const std::string &ascii, bool bigEndian) {
        std::string bytes;
        for (const char c : ascii) {
            bytes += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        }
        return bytes;
    };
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
        {"not starting with markup (another encoding)", "Lo\xA7\x85\x93", false},
        {"NUL bytes that are not UTF-16", std::string("<a>\0\0\0</a>", 10), false},
        {"empty", "", false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(fileWithinLimits(c.bytes), c.passes) << c.why;
    }
}

TEST(StartTagAttributeTest, ReadsTheNamedAttributeWithItsReferencesDecoded) {
    const struct {
        std::u16string markup;
        bool found;
        std::u16string value;
    } cases[] = {
        {u"<r xmlns=\"urn:d\"/>", true, u"urn:d"},
        {u"<p:r a='1' xmlns:x=\"urn:x\" xmlns = 'urn:d' b=\"2\"><c/></p:r>", true, u"urn:d"},
        {u"<r xmlns=\"a&amp;b&lt;&gt;&quot;&apos;&#38;&#x41;&#x1F600;\">", true, u"a&b<>\"'&A\U0001F600"},
        {u"<r xmlns=\"\"/>", true, u""},
        {u"<r xmlns:p=\"urn:p\" a='xmlns=\"no\"'/>", false, u""},
        {u"<r>xmlns=\"text\"</r>", false, u""},
        {u"<r xmlns=\"&unknown;\"/>", false, u""},
        {u"<r xmlns=\"cut", false, u""},
        {u"not markup", false, u""},
    };
    for (const auto &c : cases) {
        std::u16string value = u"untouched";
        EXPECT_EQ(startTagAttribute(c.markup, u"xmlns", value), c.found) << kit::toUtf8(c.markup);
        EXPECT_EQ(value, c.found ? c.value : u"untouched") << kit::toUtf8(c.markup);
    }
}

TEST(ComStatusTest, OutOfMemoryIsAnAllocationFailureAndOtherFailuresAreServiceFaults) {
    EXPECT_THROW(raiseIfFailed(E_OUTOFMEMORY), std::bad_alloc);
    EXPECT_THROW(static_cast<void>(failed(E_OUTOFMEMORY)), std::bad_alloc);
    for (const HRESULT status : {E_FAIL, E_INVALIDARG, E_POINTER}) {
        try {
            raiseIfFailed(status);
            ADD_FAILURE() << "no fault for " << std::hex << status;
        } catch (const XmlServiceFault &fault) {
            EXPECT_EQ(fault.status, static_cast<std::uint32_t>(status));
        }
        EXPECT_TRUE(failed(status));
    }
    // S_FALSE is a success status: the service's "not loaded", "no such node".
    EXPECT_NO_THROW(raiseIfFailed(S_FALSE));
    EXPECT_FALSE(failed(S_FALSE));
}

}  // namespace
}  // namespace pellar::xmlservice

#endif
