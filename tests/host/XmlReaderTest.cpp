/*
 * Parses small UTF-16 documents and checks the resulting element tree, the refusals and the
 * nesting limit. Good input is read back through the tree's lookups for attributes, children and
 * descendants; bad input must give no tree and a non-empty error. The escaping helper is tested
 * together with the parser, so that escaped text must come back unchanged.
 */
#include <string>

#include <gtest/gtest.h>

#include "peers/XmlEscape.h"
#include "peers/XmlReader.h"

namespace pellar::host {
namespace {

TEST(XmlReader, ReadsElementsAttributesTextAndReferences) {
    auto root = XmlReader::parse(
        u"\uFEFF<?xml version=\"1.0\"?><!-- c --><!DOCTYPE data>"
        u"<data a='1 &amp; 2' b=\"&#x41;&#66;\">x &lt;y&gt; <![CDATA[<raw>&]]>"
        u"<loc id=\"heading\">Hi &quot;you&apos;</loc><?pi ok?><loc id=\"go\"/>z</data> <!-- end -->");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, u"data");
    EXPECT_EQ(*root->attribute(u"a"), u"1 & 2");
    EXPECT_EQ(*root->attribute(u"b"), u"AB");
    EXPECT_EQ(root->attribute(u"c"), nullptr);
    // An element's text joins its own pieces around its children: "x <y> ", the CDATA content and
    // "z", without the text inside loc.
    EXPECT_EQ(root->text, u"x <y> <raw>&z");
    ASSERT_EQ(root->findAll(u"loc").size(), 2u);
    EXPECT_EQ(root->textOf(u"loc"), u"Hi \"you'");
    // The processing instruction between the two loc elements is not stored as a child, so the
    // second one has index 1.
    EXPECT_EQ(*root->children[1].attribute(u"id"), u"go");
}

TEST(XmlReader, FindsDescendantsInDocumentOrder) {
    auto root = XmlReader::parse(u"<a><b><output>first</output></b><output>second</output></a>");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->textOf(u"output"), u"first");
    // The child lookup sees direct children only, so it passes over the output inside b that
    // textOf finds first.
    EXPECT_EQ(root->child(u"output")->text, u"second");
    EXPECT_EQ(root->textOf(u"missing"), u"");
}

TEST(XmlReader, CharacterReferenceBeyondTheBasicPlaneBecomesASurrogatePair) {
    auto root = XmlReader::parse(u"<t>&#x1F600;</t>");
    ASSERT_TRUE(root);
    // 0x1F600 lies above 0xFFFF and takes two UTF-16 units, 0xD83D and 0xDE00.
    EXPECT_EQ(root->text, u"\U0001F600");
}

TEST(XmlReader, RefusesWhatIsNotWellFormed) {
    const char16_t *bad[] = {
        u"",
        u"   ",
        u"text",
        u"<a>",
        u"<a></b>",
        u"<a x=1/>",
        u"<a x=\"1\" x=\"2\"/>",
        u"<a x=\"<\"/>",
        u"<a>&unknown;</a>",
        u"<a>&#0;</a>",
        u"<a>&#xD800;</a>",
        u"<a>&#12a;</a>",
        u"<a>&amp</a>",
        u"<a/><b/>",
        u"<a/>trailing",
        u"<a><!-- open </a>",
        u"<a><![CDATA[ open </a>",
        u"<a x=\"1\"y=\"2\"/>",
        u"<!DOCTYPE a [<!ENTITY e \"boom\">]><a>&e;</a>",
    };
    // Every refusal must also give a reason. The length of the text is printed to help tell which
    // entry failed.
    for (const char16_t *text : bad) {
        std::string error;
        EXPECT_FALSE(XmlReader::parse(text, &error)) << std::u16string(text).size();
        EXPECT_FALSE(error.empty());
    }
}

TEST(XmlReader, BoundsNesting) {
    std::u16string deep;
    for (int i = 0; i < XmlReader::maxDepth; ++i) {
        deep += u"<a>";
    }
    for (int i = 0; i < XmlReader::maxDepth; ++i) {
        deep += u"</a>";
    }
    EXPECT_TRUE(XmlReader::parse(deep));
    std::string error;
    // One more level around a document that is already maxDepth deep must fail, which pins the
    // limit to the exact level.
    EXPECT_FALSE(XmlReader::parse(u"<a>" + deep + u"</a>", &error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos);
}

TEST(XmlReader, EscapesForTextAndAttributes) {
    EXPECT_EQ(escapeXml(u"a&b<c>\"d'"), u"a&amp;b&lt;c&gt;&quot;d&apos;");
    // Quotes are escaped as well, so the same function serves attribute values; without that, the
    // double quote would end v early.
    auto root = XmlReader::parse(u"<a v=\"" + escapeXml(u"<&\"'>") + u"\">" + escapeXml(u"x&<y") + u"</a>");
    ASSERT_TRUE(root);
    EXPECT_EQ(*root->attribute(u"v"), u"<&\"'>");
    EXPECT_EQ(root->text, u"x&<y");
}

}  // namespace
}  // namespace pellar::host
