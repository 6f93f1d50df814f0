// readTextFile and initWithXMLPath: local files only, read by our own code.

#include <algorithm>
#include <cerrno>
#include <ostream>

#include <gtest/gtest.h>

#include "XmlTestSupport.h"
#include "xml/TextFileBytes.h"

namespace pellar::test {
namespace {

// The text as UTF-16 bytes of the given order, with or without a byte-order mark.
std::string utf16Bytes(std::u16string_view text, bool bigEndian, bool mark) {
    std::string bytes;
    // Splits one UTF-16 code unit into two bytes, high byte first for big-endian. The mark U+FEFF
    // comes out as FE FF big-endian and FF FE little-endian. A character above U+FFFF is already
    // two units in the text, so it passes through here twice and needs no special case.
    const auto put = [&](char16_t unit) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    };
    if (mark) {
        put(u'\uFEFF');
    }
    for (const char16_t unit : text) {
        put(unit);
    }
    return bytes;
}

// bytes is what goes to disk and text is what readTextFile must give back. Both are strings with a
// length, so a case can hold a NUL.
struct TextFileCase {
    const char *name;
    std::string bytes;
    std::u16string text;
};

// Names the case in test output (the raw bytes would say nothing).
void PrintTo(const TextFileCase &c, std::ostream *os) { *os << c.name; }

class ReadTextFileTest : public ::testing::TestWithParam<TextFileCase> {};

TEST_P(ReadTextFileTest, ReadsTheWholeFileAsText) {
    TempFile file(GetParam().bytes, ".txt");
    // Starts non-empty so that a reader which appends, or which leaves the output alone for an
    // empty file, fails the comparison.
    std::u16string text = u"previous";
    EXPECT_TRUE(readTextFile(file.widePath(), text));
    EXPECT_EQ(text, GetParam().text);
}

// The line lengths sit around 1024: one far above it, one of 1023 that makes exactly 1024 with its
// line feed, and a last one of 1024 with no line feed after it. A line cut or joined at a buffer
// edge would change the text.
std::string longLine() {
    return std::string(5000, 'a') + "\n" + std::string(1023, 'b') + "\n" + std::string(1024, 'c');
}

// Only a CR directly before an LF is dropped, so the lone CR in "c\rd" stays. In the ill-formed
// case C3 lacks its continuation byte and becomes one U+FFFD while the "(" after it survives. The
// NUL case passes its length of 3, since a plain literal would end at the NUL. The names become
// part of the test names, so they keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, ReadTextFileTest,
    ::testing::Values(TextFileCase{"empty", "", u""}, TextFileCase{"plain", "<a>x</a>\n", u"<a>x</a>\n"},
                      TextFileCase{"byte_order_mark_dropped", "\xEF\xBB\xBFhi", u"hi"},
                      TextFileCase{"only_a_byte_order_mark", "\xEF\xBB\xBF", u""},
                      TextFileCase{"crlf_becomes_lf", "a\r\nb\r\n\r\nc\rd", u"a\nb\n\nc\rd"},
                      TextFileCase{"utf8", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80", u"\u00E9\u4E2D\U0001F600"},
                      TextFileCase{"lines_longer_than_the_buffer", longLine(), kit::toUtf16(longLine())},
                      TextFileCase{"utf16_little_endian_mark", utf16Bytes(u"<a\r\n\u00E9", false, true), u"<a\n\u00E9"},
                      TextFileCase{"utf16_big_endian_mark", utf16Bytes(u"<a", true, true), u"<a"},
                      TextFileCase{"ill_formed_utf8_replaced", "a\xC3(b\xFF", u"a\uFFFD(b\uFFFD"},
                      TextFileCase{"nul_kept", std::string("a\0b", 3), std::u16string(u"a\0b", 3)}),
    [](const ::testing::TestParamInfo<TextFileCase> &testCase) { return std::string(testCase.param.name); });

// On failure the output is cleared, unlike the XMLParser getters, which leave theirs as it was.
// /dev/zero opens on Linux but has no end, so a reader that simply read until end of file would
// never return.
TEST(ReadTextFileFailureTest, FileThatCannotBeReadGivesFalseAndEmptyText) {
    const std::string directory = ::testing::TempDir();
    for (const std::string &path : {missingPath(), directory, std::string(""), std::string("/dev/zero")}) {
        std::u16string text = u"previous";
        EXPECT_FALSE(readTextFile(kit::toUtf16(path), text)) << path;
        EXPECT_EQ(text, u"") << path;
    }
}

using PathTest = XmlLogTest;

TEST_F(PathTest, MissingFileWritesOneLineNamingThePath) {
    const std::u16string path = kit::toUtf16(missingPath());
    XMLParser parser;
    EXPECT_FALSE(parser.initWithXMLPath(path));
    expectOneLine(40, u"Failed to load xml " + path + u". system error:" + kit::toUtf16(std::to_string(ENOENT)));
}

// The file can be read but its element is never closed, so it is the parse that fails. The old
// document must still answer queries afterwards. Only the format is compared, because this test
// does not fix the error number.
TEST_F(PathTest, FailedLoadKeepsThePreviousDocument) {
    TempFile broken("<a>");
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<old/>"));
    EXPECT_FALSE(parser.initWithXMLPath(broken.widePath()));
    EXPECT_TRUE(parser.nodeExistsXQuery(u"/old"));
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].format, u"Failed to load xml %s. system error:%d");
}

struct DocumentFileCase {
    const char *name;
    std::string bytes;
    std::u16string text;  // of the root element
};

// Names the case in test output (the raw bytes would say nothing).
void PrintTo(const DocumentFileCase &c, std::ostream *os) { *os << c.name; }

// XmlLogTest is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class DocumentFileTest : public XmlLogTest, public ::testing::WithParamInterface<DocumentFileCase> {};

TEST_P(DocumentFileTest, LoadsTheFile) {
    TempFile file(GetParam().bytes);
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLPath(file.widePath()));
    std::u16string value;
    // The query matches the root whatever its name, so each case may choose its own.
    EXPECT_TRUE(parser.stringValueForXQuery(u"/*", value));
    EXPECT_EQ(value, GetParam().text);
    expectNoLines();
}

// The first case expects just the accented letter, without the line breaks and indentation around
// the inner element. In the Latin-1 case the single byte E9 is not valid UTF-8, so the declared
// encoding has to be honoured. In declared_utf16_but_utf8 the declaration contradicts the bytes,
// and C3 A9 must still come out as one character.
INSTANTIATE_TEST_SUITE_P(
    Encodings, DocumentFileTest,
    ::testing::Values(
        DocumentFileCase{"utf8", "<HXConfig>\n  <v>\xC3\xA9</v>\n</HXConfig>\n", u"\u00E9"},
        DocumentFileCase{"utf8_mark_and_declaration",
                         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a>x</a>", u"x"},
        DocumentFileCase{"latin1_declared", "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>", u"\u00E9"},
        DocumentFileCase{"utf16_little_endian_mark", utf16Bytes(u"<a>\u00E9\U0001F600</a>", false, true),
                         u"\u00E9\U0001F600"},
        DocumentFileCase{"utf16_big_endian_mark", utf16Bytes(u"<a>\u4E2D</a>", true, true), u"\u4E2D"},
        DocumentFileCase{"utf16_without_mark",
                         utf16Bytes(u"<?xml version='1.0' encoding='UTF-16'?><a>\u00E9</a>", false, false), u"\u00E9"},
        // Files that the loading service itself refuses but that read as UTF-8 text.
        DocumentFileCase{"declared_utf16_but_utf8", "<?xml version='1.0' encoding='UTF-16'?><a>\xC3\xA9</a>",
                         u"\u00E9"},
        DocumentFileCase{"unknown_encoding_declared", "<?xml version='1.0' encoding='windows-1252'?><a>x</a>", u"x"}),
    [](const ::testing::TestParamInfo<DocumentFileCase> &testCase) { return std::string(testCase.param.name); });

TEST_F(PathTest, PathIsALocalFileNeverAUrlAndNothingIsDecompressed) {
    TempFile file("<a>local</a>");
    XMLParser parser;
    // The file exists, so this fails only because the text is taken as a plain path and not as a
    // URL.
    EXPECT_FALSE(parser.initWithXMLPath(kit::toUtf16("file://" + file.path())));
    // A gzip stream of "<a>x</a>": a decompressing loader would accept it.
    TempFile compressed(std::string("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\xff\xb3\x49\xb4\xab\xb0\xd1\x4f\xb4\x03\x00"
                                    "\x50\x12\x38\x59\x08\x00\x00\x00",
                                    28),
                        ".xml.gz");
    EXPECT_FALSE(parser.initWithXMLPath(compressed.widePath()));
    EXPECT_FALSE(parser.initWithXMLPath(u"http://127.0.0.1:9/a.xml"));
    EXPECT_EQ(lines().size(), 3u);
}

// A path that does not name a file on a local drive is never opened (on Windows it
// would connect to a file share with the user's credentials, or reach a device): it
// fails as a missing file does. On other systems these are relative names that do not
// exist, with the same line.
TEST_F(PathTest, PathsOffTheLocalDrivesFailAsMissingFiles) {
    TempFile file("<a>x</a>");
    std::string local = file.path();
    // The prefixed forms below are Windows path syntax, which is written with backslashes.
    std::replace(local.begin(), local.end(), '/', '\\');
    // Removes the separator after the drive: C:\t\a.xml gives "C:" plus "t\a.xml", a path relative
    // to the current directory of that drive. Where the temporary path has no drive letter, "C:"
    // is simply put in front.
    const std::string driveRelative =
        local.size() > 3 && local[1] == ':' ? local.substr(0, 2) + local.substr(3) : "C:" + local;
    const std::string paths[] = {"\\\\127.0.0.1\\share\\c.xml",
                                 "//127.0.0.1/share/c.xml",
                                 "\\\\?\\" + local,
                                 "\\\\.\\" + local,
                                 "\\??\\" + local,
                                 driveRelative};
    for (const std::string &path : paths) {
        // The log keeps growing through the loop, so each path is measured from the count before
        // it.
        const std::size_t before = lines().size();
        XMLParser parser;
        EXPECT_FALSE(parser.initWithXMLPath(kit::toUtf16(path))) << path;
        ASSERT_EQ(lines().size(), before + 1) << linesForHumans();
        expectLine(
            lines().back(), 40,
            u"Failed to load xml " + kit::toUtf16(path) + u". system error:" + kit::toUtf16(std::to_string(ENOENT)));
        std::u16string text;
        EXPECT_FALSE(readTextFile(kit::toUtf16(path), text)) << path;
    }
}

TEST_F(PathTest, PathIsTakenUpToItsFirstNul) {
    TempFile file("<a>x</a>");
    XMLParser parser;
    // The explicit length of 7 puts the NUL and the tail into the path. The load succeeds only if
    // everything from the NUL on is ignored.
    EXPECT_TRUE(parser.initWithXMLPath(file.widePath() + std::u16string(u"\0.other", 7)));
}

}  // namespace
}  // namespace pellar::test
