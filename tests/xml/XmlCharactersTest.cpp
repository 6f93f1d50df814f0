// The characters a built document can carry: the XML layer refuses any other in an
// element's text or an attribute's value on every platform, as it refuses a text that
// is not UTF-16, so that no payload the applet builds is ill-formed.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XmlTestSupport.h"
#include "xml/XmlCharacters.h"

namespace pellar::test {
namespace {

struct CharacterCase {
    const char *name;
    std::u16string text;
    bool carried;  // else refused, with what stands around it in the text
};

// What XML cannot carry, each within a text, and the edges of what it carries.
const std::vector<CharacterCase> &characterCases() {
    static const std::vector<CharacterCase> cases{
        {"U+0001", u"a\u0001b", false},
        {"backspace", u"a\bb", false},
        {"vertical tab", u"a\vb", false},
        {"form feed", u"a\fb", false},
        {"escape", std::u16string{u'a', char16_t(0x1B), u'b'}, false},
        {"U+001F", std::u16string{u'a', char16_t(0x1F), u'b'}, false},
        {"U+FFFE", std::u16string{u'a', char16_t(0xFFFE), u'b'}, false},
        {"U+FFFF", std::u16string{u'a', char16_t(0xFFFF), u'b'}, false},
        {"lone high surrogate", std::u16string{u'a', char16_t(0xD800), u'b'}, false},
        {"high surrogate at the end", std::u16string{u'a', char16_t(0xDBFF)}, false},
        {"lone low surrogate", std::u16string{u'a', char16_t(0xDFFF), u'b'}, false},
        {"pair in reverse order", std::u16string{char16_t(0xDC00), char16_t(0xD800)}, false},
        {"tab, line feed, carriage return", u"a\tb\nc\rd", true},
        {"U+0020 and U+007F", u"a \u007f", true},
        {"U+0085 and U+00A0", u"\u0085\u00a0", true},
        {"U+D7FF and U+E000", u"\ud7ff\ue000", true},
        {"U+FFFD", u"\ufffd", true},
        {"U+10000 and U+10FFFF", u"\U00010000\U0010FFFF", true},
        {"a character XML cannot carry behind the first NUL", std::u16string(u"kept\0\u0001", 6), true},
    };
    return cases;
}

TEST(XmlCharactersTest, TellsWhatADocumentCanCarry) {
    for (const CharacterCase &c : characterCases()) {
        EXPECT_EQ(holdsOnlyXmlCharacters(c.text), c.carried) << c.name;
    }
    EXPECT_TRUE(holdsOnlyXmlCharacters(u""));
}

class XmlCharactersBuildTest : public XmlLogTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(builder.initWithXMLString(u"<r/>"));
        ASSERT_TRUE(builder.getRootNode(root));
    }

    XMLParser builder;
    XmlElement root;
};

// Refused as the service refuses a text that is not UTF-16: the operation fails with
// its fault line (the status of an argument the service cannot take) and the document
// stays as it was.
TEST_F(XmlCharactersBuildTest, AnElementOrAttributeWithACharacterXmlCannotCarryIsLeftOut) {
    for (const CharacterCase &c : characterCases()) {
        if (c.carried) {
            continue;
        }
        SCOPED_TRACE(c.name);
        host.clear();
        XmlElement child;
        EXPECT_FALSE(builder.addChildToNode(u"text", c.text, root));
        EXPECT_FALSE(builder.addChildToNode(u"withElement", c.text, root, child));
        EXPECT_TRUE(child.empty());
        EXPECT_FALSE(builder.addAttributeToNode(root, u"value", c.text));
        EXPECT_EQ(structureOf(markupOf(builder)), structureOf(u"<r/>"));

        ASSERT_EQ(lines().size(), 3u) << linesForHumans();
        const int levels[] = {40, 40, 50};
        for (std::size_t index = 0; index < 3; ++index) {
            EXPECT_EQ(lines()[index].level, levels[index]);
            EXPECT_NE(lines()[index].text.find(u"com error:80070057 "), std::u16string::npos)
                << kit::toUtf8(lines()[index].text);
        }
    }
}

TEST_F(XmlCharactersBuildTest, TheCharactersXmlCarriesAreWrittenAndReadBack) {
    for (const CharacterCase &c : characterCases()) {
        if (!c.carried) {
            continue;
        }
        SCOPED_TRACE(c.name);
        XMLParser writer;
        ASSERT_TRUE(writer.initWithXMLString(u"<r/>"));
        XmlElement writerRoot;
        ASSERT_TRUE(writer.getRootNode(writerRoot));
        ASSERT_TRUE(writer.addChildToNode(u"text", c.text, writerRoot));
        ASSERT_TRUE(writer.addAttributeToNode(writerRoot, u"value", c.text));
        std::u16string markup;
        ASSERT_TRUE(writer.getXMLString(markup));

        XMLParser reader;
        ASSERT_TRUE(reader.initWithXMLString(markup)) << kit::toUtf8(markup);
        std::u16string text;
        std::u16string value;
        EXPECT_TRUE(reader.stringValueForXQuery(u"/r/text", text));
        EXPECT_TRUE(reader.stringValueForXQuery(u"/r/@value", value));
        const std::u16string given(c.text.c_str());  // what the layer takes: up to the NUL
        EXPECT_EQ(text, given);
        EXPECT_EQ(value, given);
    }
    expectNoLines();
}

}  // namespace
}  // namespace pellar::test
