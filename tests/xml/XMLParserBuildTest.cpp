// Building payloads element by element and serialising them through XMLParser.

#include <cerrno>
#include <iostream>

#include <gtest/gtest.h>

#include "KnownDeviations.h"
#include "SystemError.h"
#include "XmlTestSupport.h"

namespace pellar::test {
namespace {

using BuildTest = XmlLogTest;

TEST_F(BuildTest, SkeletonWithChildrenSerialisesInCallOrder) {
    XMLParser builder;
    ASSERT_TRUE(builder.initWithXMLString(u"<AlertData/>"));
    XmlElement root;
    ASSERT_TRUE(builder.getRootNode(root));
    // Each call appends after the children already there, so call order becomes document order.
    EXPECT_TRUE(builder.addChildToNode(u"showIcon", u"true", root));
    EXPECT_TRUE(builder.addChildToNode(u"title", u"T\u00EFtle \U0001F600", root));
    EXPECT_TRUE(builder.addChildToNode(u"empty", u"", root));
    // Structures are compared because the platforms' services may lay out the same document
    // differently.
    EXPECT_EQ(
        structureOf(markupOf(builder)),
        structureOf(u"<AlertData><showIcon>true</showIcon><title>T\u00EFtle \U0001F600</title><empty/></AlertData>"));
    expectNoLines();
#ifndef _WIN32
    // Byte for byte on Linux, where the markup is our own: an empty text leaves the
    // element without content, one empty-element tag (re-parsing would hide "<empty></empty>").
    EXPECT_EQ(markupOf(builder),
              u"<AlertData><showIcon>true</showIcon><title>T\u00EFtle \U0001F600</title><empty/></AlertData>");
#endif
}

// A declaration kept from the skeleton is layout: the document is the same.
TEST_F(BuildTest, SkeletonThatHadADeclarationSerialisesTheSameDocument) {
    XMLParser builder;
    ASSERT_TRUE(builder.initWithXMLString(u"<?xml version='1.0' encoding='UTF-8'?><event/>"));
    EXPECT_EQ(structureOf(markupOf(builder)), structureOf(u"<event/>"));
}

TEST_F(BuildTest, NestedPayloadIsBuiltThroughTheElementOutput) {
    XMLParser builder;
    ASSERT_TRUE(builder.initWithXMLString(u"<event/>"));
    XmlElement root;
    ASSERT_TRUE(builder.getRootNode(root));
    XmlElement data;
    // Empty text gives an element with no text node, ready to take child elements. The handle
    // written to the last argument is the parent for the next level.
    ASSERT_TRUE(builder.addChildToNode(u"data", u"", root, data));
    ASSERT_FALSE(data.empty());
    XmlElement item;
    ASSERT_TRUE(builder.addChildToNode(u"item", u"1", data, item));
    EXPECT_TRUE(builder.addAttributeToNode(item, u"key", u"k"));
    // An attribute may still be added once the element has children; it goes into the start tag
    // all the same.
    EXPECT_TRUE(builder.addAttributeToNode(data, u"n", u"2"));
    EXPECT_EQ(structureOf(markupOf(builder)),
              structureOf(u"<event><data n=\"2\"><item key=\"k\">1</item></data></event>"));
    // What was built can be queried like a parsed document.
    std::u16string value;
    EXPECT_TRUE(builder.stringValueForXQuery(u"/event/data/item", value));
    EXPECT_EQ(value, u"1");
    EXPECT_EQ(builder.getAttrsMapOfNode(item), (StringMap{{u"key", u"k"}}));
    expectNoLines();
}

TEST_F(BuildTest, TextAndAttributeValuesAreCharacterDataEscapedOnlyInTheMarkup) {
    // Mixes markup characters, text that looks like references, a CDATA end and all three control
    // characters XML allows. &nbsp; is not defined in plain XML, so passing this through as markup
    // would make the document ill-formed.
    const std::u16string hostile = u"a<b>&amp;c\"d'e]]>\r\n\tf&#x41;&nbsp;";
    XMLParser builder;
    ASSERT_TRUE(builder.initWithXMLString(u"<r/>"));
    XmlElement root;
    ASSERT_TRUE(builder.getRootNode(root));
    XmlElement child;
    ASSERT_TRUE(builder.addChildToNode(u"t", hostile, root, child));
    ASSERT_TRUE(builder.addAttributeToNode(child, u"v", hostile));
    std::u16string value;
    EXPECT_TRUE(builder.stringValueForXQuery(u"//t", value));
    EXPECT_EQ(value, hostile);
    EXPECT_EQ(builder.getAttrsMapOfNode(child), (StringMap{{u"v", hostile}}));
    const std::u16string markup = markupOf(builder);
    // Every ampersand is escaped, so the literal "&amp;" becomes "&amp;amp;". CR, LF and tab are
    // written as references in the attribute, because a parser turns the bare characters into
    // spaces there. In text only the CR needs one, since a parser would otherwise fold CR LF into
    // LF.
    EXPECT_EQ(structureOf(markup),
              structureOf(u"<r><t v=\"a&lt;b&gt;&amp;amp;c&quot;d'e]]&gt;&#13;&#10;&#9;f&amp;#x41;&amp;nbsp;\">"
                          u"a&lt;b&gt;&amp;amp;c\"d'e]]&gt;&#13;\n\tf&amp;#x41;&amp;nbsp;</t></r>"));
    // The markup reads back as the same text.
    XMLParser reader;
    ASSERT_TRUE(reader.initWithXMLString(markup));
    EXPECT_TRUE(reader.stringValueForXQuery(u"//t", value));
    EXPECT_EQ(value, hostile);
    EXPECT_EQ(reader.getAttrsMapOfNode(reader.getNodeAtIndexFromNodeList(reader.getNodeListForXQuery(u"//t"), 0)),
              (StringMap{{u"v", hostile}}));
}

TEST_F(BuildTest, SettingAnAttributeTwiceKeepsTheSecondValue) {
    XMLParser builder;
    // Begins with parsed attributes, one of them prefixed, so that replacing covers both those
    // from the markup and those added later.
    ASSERT_TRUE(builder.initWithXMLString(u"<r a='parsed' xmlns:p='urn:p' p:b='x'/>"));
    XmlElement root;
    ASSERT_TRUE(builder.getRootNode(root));
    EXPECT_TRUE(builder.addAttributeToNode(root, u"n", u"1"));
    EXPECT_TRUE(builder.addAttributeToNode(root, u"n", u"2"));
    EXPECT_TRUE(builder.addAttributeToNode(root, u"a", u"set"));
    // The qualified name finds the parsed p:b and replaces its value; a second p:b would make the
    // markup ill-formed.
    EXPECT_TRUE(builder.addAttributeToNode(root, u"p:b", u"y"));
    // An empty value is stored as such and does not remove the attribute.
    EXPECT_TRUE(builder.addAttributeToNode(root, u"n", u""));
    // The map also lists the namespace declaration, under its full name xmlns:p.
    EXPECT_EQ(builder.getAttrsMapOfNode(root),
              (StringMap{{u"a", u"set"}, {u"n", u""}, {u"p:b", u"y"}, {u"xmlns:p", u"urn:p"}}));
    EXPECT_EQ(structureOf(markupOf(builder)), structureOf(u"<r xmlns:p=\"urn:p\" a=\"set\" p:b=\"y\" n=\"\"/>"));
}

TEST_F(BuildTest, EmptyParentIsReportedFirstWhetherOrNotThereIsADocument) {
    XmlElement output;
    // This parser has no document, yet the line expected below is the one about the null node:
    // addChildToNode checks the parent before the document.
    XMLParser empty;
    EXPECT_FALSE(empty.addChildToNode(u"x", u"1", XmlNode(), output));
    EXPECT_FALSE(empty.addChildToNode(u"x", u"1", XmlNode()));
    XMLParser loaded;
    ASSERT_TRUE(loaded.initWithXMLString(u"<r/>"));
    EXPECT_FALSE(loaded.addChildToNode(u"x", u"1", XmlNode(), output));
    EXPECT_FALSE(loaded.addChildToNode(u"x", u"1", XmlNode()));
    ASSERT_EQ(lines().size(), 4u);
    for (const LogLine &line : lines()) {
        expectLine(line, PELLARAPPBL_LOG_WARNING, u"addChildToNode ... node is null!");
    }
    EXPECT_TRUE(output.empty());
    EXPECT_EQ(structureOf(markupOf(loaded)), structureOf(u"<r/>"));
}

TEST_F(BuildTest, OperationsWithoutDocumentWriteTheirLine) {
    // Supplies a valid, non-empty handle, so the parent check passes and the missing document is
    // what gets reported.
    XMLParser other;
    ASSERT_TRUE(other.initWithXMLString(u"<r><c/></r>"));
    XmlElement root;
    ASSERT_TRUE(other.getRootNode(root));
    host.clear();
    XMLParser parser;
    std::u16string output = u"kept";
    EXPECT_FALSE(parser.addChildToNode(u"x", u"1", root));
    EXPECT_FALSE(parser.addAttributeToNode(root, u"a", u"1"));
    // With both the handle and the document missing, addAttributeToNode reports the document, the
    // reverse of the order in addChildToNode.
    EXPECT_FALSE(parser.addAttributeToNode(XmlElement(), u"a", u"1"));
    EXPECT_FALSE(parser.getNodeXMLString(root, output));
    EXPECT_FALSE(parser.getXMLString(output));
    // A getter that fails leaves its output untouched.
    EXPECT_EQ(output, u"kept");
    ASSERT_EQ(lines().size(), 5u) << linesForHumans();
    expectLine(lines()[0], PELLARAPPBL_LOG_WARNING, u"addChildToNode ... XMLParser not Initialized ...");
    expectLine(lines()[1], PELLARAPPBL_LOG_BUILD_FAULT, u"xmldoc not initialized");
    expectLine(lines()[2], PELLARAPPBL_LOG_BUILD_FAULT, u"xmldoc not initialized");
    expectLine(lines()[3], PELLARAPPBL_LOG_WARNING, u"getNodeXMLString ... XMLParser not Initialized ...");
    expectLine(lines()[4], PELLARAPPBL_LOG_WARNING, u"getXMLString ... XMLParser not Initialized ...");
    // Nothing was added to the other parser's document.
    EXPECT_EQ(structureOf(markupOf(other)), structureOf(u"<r><c/></r>"));
}

TEST_F(BuildTest, AttributeOnAnEmptyElementHandleIsAMissingHandleFault) {
    XMLParser builder;
    ASSERT_TRUE(builder.initWithXMLString(u"<r/>"));
    pellar::test::setLastSystemError(7);  // left from before: not the operation's
    EXPECT_FALSE(builder.addAttributeToNode(XmlElement(), u"a", u"1"));
    // The stale 7 must not show up: the line reports system error 0.
    expectOneLine(50, u"Error Occured. com error:80004003 system error:0\n");
}

TEST_F(BuildTest, NodeMarkupIsTheFirstChildOnly) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(
        u"<cfg><entry><value a='1'>v<i/></value><second/></entry><text>a &lt; b</text><leaf/></cfg>"));
    // Gives the first node that the query matches.
    const auto element = [&](const std::u16string &query) {
        return parser.getNodeAtIndexFromNodeList(parser.getNodeListForXQuery(query), 0);
    };
    std::u16string markup = u"kept";
    // Only the first child is written, with its whole subtree; its sibling "second" is left out.
    EXPECT_TRUE(parser.getNodeXMLString(element(u"//entry"), markup));
    EXPECT_EQ(markup, u"<value a=\"1\">v<i/></value>");
    EXPECT_TRUE(parser.getNodeXMLString(element(u"//text"), markup));
    // A text child comes back as markup, so the "<" it holds is escaped again.
    EXPECT_EQ(markup, u"a &lt; b");
    markup = u"kept";
    // A node without children gives false and writes no line, whereas an empty handle writes one.
    // The single line expected at the end proves both.
    EXPECT_FALSE(parser.getNodeXMLString(element(u"//leaf"), markup));
    EXPECT_EQ(markup, u"kept");
    EXPECT_FALSE(parser.getNodeXMLString(XmlNode(), markup));
    expectOneLine(20, u"getNodeXMLString ... node is null!");
}

TEST_F(BuildTest, DocumentMarkupKeepsCommentsInstructionsAndTheDocumentType) {
    XMLParser parser;
#ifdef _WIN32
    // The COM backend refuses every document type declaration, so the markup is checked
    // for the other kinds of node.
    EXPECT_FALSE(parser.initWithXMLString(u"<!DOCTYPE r [<!ELEMENT r ANY>]><r/>"));
    const std::u16string document = u"<!--c--><r><?pi x?><![CDATA[a<b]]></r>";
    ASSERT_TRUE(parser.initWithXMLString(document));
    EXPECT_EQ(structureOf(markupOf(parser)), structureOf(document));
    // Shows that structureOf itself keeps comments, instructions and CDATA sections; if it dropped
    // them, the comparison above would pass without testing them.
    EXPECT_EQ(structureOf(document), u"<!--c--><r><?pi x?><![CDATA[a<b]]></r>");
#else
    ASSERT_TRUE(parser.initWithXMLString(u"<!DOCTYPE r [<!ELEMENT r ANY>]><!--c--><r><?pi x?><![CDATA[a<b]]></r>"));
    const std::u16string markup = markupOf(parser);
    // rfind with position 0 can match only at the start, so this asks whether the markup begins
    // with the document type.
    EXPECT_EQ(markup.rfind(u"<!DOCTYPE r [", 0), 0u) << kit::toUtf8(markup);
    // Top-level nodes are separated by line breaks, but none is added inside the root, where it
    // would become part of the content.
    EXPECT_NE(markup.find(u"]>\n<!--c-->\n<r><?pi x?><![CDATA[a<b]]></r>"), std::u16string::npos)
        << kit::toUtf8(markup);
    // The markup, document type included, must be accepted again by the same parser.
    XMLParser reader;
    EXPECT_TRUE(reader.initWithXMLString(markup));
#endif
}

TEST_F(BuildTest, NamesThatAreNotXmlNamesAreRefusedAsFaults) {
    XMLParser builder;
    ASSERT_TRUE(builder.initWithXMLString(u"<r/>"));
    XmlElement root;
    ASSERT_TRUE(builder.getRootNode(root));
    XmlElement output;
    // Pasted unchecked into markup, these names would yield extra elements or attributes: "x><y"
    // would open two elements, and the attribute name below would set two attributes.
    EXPECT_FALSE(builder.addChildToNode(u"a b", u"1", root, output));
    EXPECT_FALSE(builder.addChildToNode(u"x><y", u"1", root));
    EXPECT_FALSE(builder.addChildToNode(u"", u"1", root));
    EXPECT_FALSE(builder.addAttributeToNode(root, u"a=\"1\" b", u"1"));
    // A refused child leaves the output handle empty and adds nothing to the tree.
    EXPECT_TRUE(output.empty());
    EXPECT_EQ(structureOf(markupOf(builder)), structureOf(u"<r/>"));
    ASSERT_EQ(lines().size(), 4u) << linesForHumans();
    // The two operations log with different formats: the first three lines come from
    // addChildToNode and the last from addAttributeToNode.
    EXPECT_EQ(lines()[0].format, u"Caught exception in ... addChildToNode. com error:%x  system error:%d");
    EXPECT_EQ(lines()[3].format, u"Error Occured. com error:%x system error:%d\n");
}

TEST_F(BuildTest, TextThatIsNotUtf16IsRefusedAsAFault) {
    XMLParser builder;
    ASSERT_TRUE(builder.initWithXMLString(u"<r/>"));
    XmlElement root;
    ASSERT_TRUE(builder.getRootNode(root));
    // The first half of a surrogate pair with no second half, which has no valid encoding in any
    // Unicode form.
    const std::u16string broken(1, char16_t(0xD800));
    EXPECT_FALSE(builder.addChildToNode(u"x", broken, root));
    EXPECT_FALSE(builder.addAttributeToNode(root, u"a", broken));
    ASSERT_EQ(lines().size(), 2u);
    // The trailing space makes the match cover the whole number, not just the start of a longer
    // one.
    EXPECT_NE(lines()[0].text.find(u"com error:80070057 "), std::u16string::npos);
    EXPECT_NE(lines()[1].text.find(u"com error:80070057 "), std::u16string::npos);
    // The element is not left behind without its text: a refused value means no child at all.
    EXPECT_EQ(structureOf(markupOf(builder)), structureOf(u"<r/>"));
}

TEST_F(BuildTest, TextIsTakenUpToItsFirstNul) {
    XMLParser builder;
    ASSERT_TRUE(builder.initWithXMLString(u"<r/>"));
    XmlElement root;
    ASSERT_TRUE(builder.getRootNode(root));
    XmlElement child;
    // The length of 6 covers the letter, the NUL and "junk". Names and values are both cut at the
    // NUL, so the element is n with the text v.
    ASSERT_TRUE(builder.addChildToNode(std::u16string(u"n\0junk", 6), std::u16string(u"v\0junk", 6), root, child));
    ASSERT_TRUE(builder.addAttributeToNode(child, std::u16string(u"a\0junk", 6), std::u16string(u"1\0junk", 6)));
    EXPECT_EQ(structureOf(markupOf(builder)), structureOf(u"<r><n a=\"1\">v</n></r>"));
}

TEST_F(BuildTest, ElementsOfAnotherDocumentCannotBeParents) {
    XMLParser first;
    ASSERT_TRUE(first.initWithXMLString(u"<a/>"));
    XmlElement foreignRoot;
    ASSERT_TRUE(first.getRootNode(foreignRoot));
    XMLParser second;
    ASSERT_TRUE(second.initWithXMLString(u"<b/>"));
#ifdef _WIN32
    // Wine's service moves the new element of one document under a parent of another;
    // whether the platform's does is for a real machine to tell (the test says what it
    // saw). Either way the second document is left as it was.
    const bool appended = second.addChildToNode(u"x", u"1", foreignRoot);
    std::cout << "[ " << testPlatform() << " ] an element of one document " << (appended ? "joins" : "cannot join")
              << " another's tree" << std::endl;
    // Under Wine the element must join the other tree; elsewhere either result passes.
    EXPECT_TRUE(appended || !runsUnderWine());
    // A refusal writes one line and a success writes none.
    EXPECT_EQ(lines().size(), appended ? 0u : 1u) << linesForHumans();
#else
    EXPECT_FALSE(second.addChildToNode(u"x", u"1", foreignRoot));
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].format, u"Caught exception in ... addChildToNode. com error:%x  system error:%d");
    // Checked only in this branch, because in the other one the first document may have gained the
    // new element.
    EXPECT_EQ(structureOf(markupOf(first)), structureOf(u"<a/>"));
#endif
    EXPECT_EQ(structureOf(markupOf(second)), structureOf(u"<b/>"));
}

}  // namespace
}  // namespace pellar::test
