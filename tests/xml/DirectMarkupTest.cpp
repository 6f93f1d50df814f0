/*
 * Compares two writers of the same payload: DirectMarkup, which produces the markup itself, and
 * ParserPayloadWriter, which goes through the XML layer. Both are driven by describe through the
 * PayloadWriter interface, so they receive identical calls and their output can be compared as
 * strings. Other tests cover closing open elements, and the texts and names for which finish
 * returns false so that the caller can use the other writer. The on/off switch belongs to the
 * class rather than to one writer, so a test that changes it has to put it back.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XmlTestSupport.h"
#include "kit/Utf.h"
#include "xml/DirectMarkup.h"
#include "xml/ParserPayloadWriter.h"

namespace pellar {
namespace {

// Texts that a payload may carry, each with what the writer has to do with it.
std::vector<std::u16string> writableTexts() {
    // Besides reserved characters and line ends, the list holds units at the edges of what is
    // allowed: U+D7FF and U+E000 lie on either side of the surrogate range, and U+10FFFF is the
    // last code point, written as a pair.
    return {
        u"plain text",
        u"",
        u"a&b<c>d &amp; &#38; ]]>",
        u"\"double\" and 'single' quotes",
        u"tab\there, line\nfeed, carriage\rreturn, both\r\n",
        u"caf\u00e9 \u00fcber \u6f22\u5b57 \u20ac \ud7ff \ue000 \ufffd",
        u"pair \U0001F600 at the end \U0010FFFF",
        u"https://pellar.zorvex.example/search?k=a+b&sso_inbound=1&locale=en-US",
    };
}

// One payload of every shape the applet sends (texts, an attribute, nesting, an empty
// element with and without an attribute), described once.
void describe(PayloadWriter &writer, const std::u16string &text) {
    writer.addElement(u"first", text);
    writer.addElement(u"entry", text, u"name", text);
    writer.openElement(u"list");
    writer.addElement(u"item.one", text);
    writer.addElement(u"item-two", u"", u"id", text);
    writer.closeElement();
    writer.openElement(u"empty_list");
    writer.closeElement();
}

// The checks here are EXPECT because the function returns a value, and googletest's ASSERT macros
// need a void function.
std::u16string throughParser(const std::u16string &text) {
    ParserPayloadWriter writer(u"payload", WithoutDocument::giveUp);
    EXPECT_TRUE(writer.usable());
    describe(writer, text);
    std::u16string markup;
    EXPECT_TRUE(writer.serialise(markup));
    return markup;
}

bool directly(const std::u16string &text, std::u16string &markup) {
    DirectMarkup writer(u"payload");
    describe(writer, text);
    return writer.finish(markup);
}

class DirectMarkupTest : public test::XmlLogTest {
protected:
    // Skipping in SetUp keeps the test body from running at all.
    void SetUp() override {
        if (!DirectMarkup::enabled()) {
            GTEST_SKIP() << "this platform's payloads are written by its document service";
        }
    }
};

TEST_F(DirectMarkupTest, WritesByteForByteWhatTheXmlLayerSerialises) {
    for (const std::u16string &text : writableTexts()) {
        std::u16string markup;
        ASSERT_TRUE(directly(text, markup)) << kit::toUtf8(text);
        EXPECT_EQ(markup, throughParser(text)) << kit::toUtf8(text);
    }
    // Texts the writer takes are texts the XML layer takes without a word.
    expectNoLines();
}

TEST_F(DirectMarkupTest, AnElementLeftOpenIsClosedByFinish) {
    DirectMarkup writer(u"root");
    writer.openElement(u"outer");
    writer.addElement(u"inner", u"x");
    std::u16string markup;
    ASSERT_TRUE(writer.finish(markup));
    // Both outer and the root were still open; finish closes them from the inside out.
    EXPECT_EQ(markup, u"<root><outer><inner>x</inner></outer></root>");

    // The same string is passed again, so this also shows that finish replaces earlier content
    // instead of adding to it.
    DirectMarkup bare(u"root");
    ASSERT_TRUE(bare.finish(markup));
    EXPECT_EQ(markup, u"<root/>");
}

// What the XML layer would refuse, or take otherwise than as written, is left to it:
// the caller then builds the payload there, with its checks and log lines.
TEST_F(DirectMarkupTest, LeavesToTheXmlLayerWhatItWouldRefuseOrChange) {
    // The length is given because the text contains a NUL: 6 units, the NUL and 5 more make 12.
    // Without it the string would end at "before" and be accepted.
    const std::u16string refused[] = {
        std::u16string(u"before\0after", 12),
        u"lone high \xd800 surrogate",
        u"lone low \xdc00 surrogate",
        u"high at the end \xdbff",
        u"swapped \xdc00\xd800 pair",
        u"control \x01 character",
        u"escape \x1b",
        u"not a character \xfffe",
        u"not a character \xffff",
    };
    for (const std::u16string &text : refused) {
        // The first round puts the text in element content, the second in an attribute value.
        for (int place = 0; place < 2; ++place) {
            DirectMarkup writer(u"root");
            if (place == 0) {
                writer.addElement(u"text", text);
            } else {
                writer.addElement(u"text", u"", u"value", text);
            }
            std::u16string markup = u"untouched";
            EXPECT_FALSE(writer.finish(markup)) << kit::toUtf8(text);
            // A refusal must not leave half a payload in the caller's string.
            EXPECT_EQ(markup, u"untouched");
        }
    }
    // Each name is tried as an element, an attribute and the root. The prefixed and the accented
    // one are legal in XML, yet are left to the XML layer as well.
    const std::u16string names[] = {u"", u"two words", u"1st", u"-dash", u"p:prefixed", u"caf\u00e9", u"a&b"};
    for (const std::u16string &name : names) {
        DirectMarkup element(u"root");
        element.addElement(name, u"x");
        DirectMarkup attribute(u"root");
        attribute.addElement(u"x", u"", name, u"x");
        DirectMarkup root(name);
        std::u16string markup;
        EXPECT_FALSE(element.finish(markup)) << kit::toUtf8(name);
        EXPECT_FALSE(attribute.finish(markup)) << kit::toUtf8(name);
        EXPECT_FALSE(root.finish(markup)) << kit::toUtf8(name);
    }
}

TEST_F(DirectMarkupTest, WritesNothingWhileTurnedOff) {
    // The checks before the switch is restored are EXPECT, which carries on after a failure. Left
    // off, the switch would make SetUp skip the tests that run later.
    DirectMarkup::setEnabled(false);
    DirectMarkup writer(u"root");
    writer.addElement(u"text", u"x");
    std::u16string markup;
    EXPECT_FALSE(writer.finish(markup));
    DirectMarkup::setEnabled(true);
    DirectMarkup again(u"root");
    EXPECT_TRUE(again.finish(markup));
}

}  // namespace
}  // namespace pellar
