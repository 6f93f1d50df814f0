// Hostile input: entities, document types, depth, size, broken UTF-16, namespace nodes,
// handles that outlive their parser. That the layer prints nothing and depends on no
// process-wide setting of libxml2 is in posix/XmlQuietnessTest.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "KnownDeviations.h"
#include "XmlTestSupport.h"

namespace pellar::test {
namespace {

using HardeningTest = XmlLogTest;

std::u16string repeat(const std::u16string &piece, std::size_t times) {
    std::u16string text;
    text.reserve(piece.size() * times);
    if (times > 0) {
        text = piece;
    }
    while (text.size() * 2 <= piece.size() * times) {
        text += text;  // doubling keeps large inputs quick to build in debug builds
    }
    text.append(text, 0, piece.size() * times - text.size());
    return text;
}

std::u16string nested(std::size_t depth) { return repeat(u"<e>", depth) + u"x" + repeat(u"</e>", depth); }

TEST_F(HardeningTest, DocumentsThatDeclareEntitiesOrNameAnExternalSubsetDoNotParse) {
    TempFile secret("<s>secret</s>");
    const std::u16string file = kit::toUtf16("file://" + secret.path());
    const std::u16string refused[] = {
        u"<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>",
        u"<!DOCTYPE a [<!ENTITY e 'x'>]><a/>",  // declared, never used
        u"<!DOCTYPE a [<!ENTITY e SYSTEM '" + file + u"'>]><a>&e;</a>",
        u"<!DOCTYPE a [<!ENTITY % p SYSTEM '" + file + u"'>%p;]><a/>",
        u"<!DOCTYPE a [<!ENTITY % p '<!ENTITY e \"x\">'>%p;]><a>&e;</a>",
        u"<!DOCTYPE a [%undeclared;]><a>&e;</a>",
        u"<!DOCTYPE a [<!NOTATION n SYSTEM 'n'><!ENTITY u SYSTEM 'u' NDATA n>]><a/>",
        u"<!DOCTYPE a SYSTEM '" + file + u"'><a/>",
        u"<!DOCTYPE a PUBLIC '-//X//DTD X//EN' 'http://127.0.0.1:9/x.dtd'><a/>",
        u"<!DOCTYPE a SYSTEM 'http://127.0.0.1:9/x.dtd' [<!ELEMENT a ANY>]><a/>",
        u"<!DOCTYPE a [<!ENTITY a0 'ha'><!ENTITY a1 '&a0;&a0;&a0;&a0;&a0;&a0;&a0;&a0;&a0;&a0;'>"
        u"<!ENTITY a2 '&a1;&a1;&a1;&a1;&a1;&a1;&a1;&a1;&a1;&a1;'>]><a>&a2;</a>",
    };
    for (const std::u16string &text : refused) {
        XMLParser parser;
        EXPECT_FALSE(parser.initWithXMLString(text)) << kit::toUtf8(text);
    }
    // A document type declaration with neither is fine.
    for (const std::u16string text : {u"<!DOCTYPE a><a>x</a>", u"<!DOCTYPE a [<!ELEMENT a (#PCDATA)>]><a>x</a>",
                                      u"<!DOCTYPE a [<!ATTLIST a n CDATA #IMPLIED><!-- c --><?p i?>]><a n='1'>x</a>"}) {
        XMLParser parser;
#ifdef _WIN32
        // The COM backend refuses every document type declaration.
        EXPECT_FALSE(parser.initWithXMLString(text)) << kit::toUtf8(text);
        continue;
#endif
        EXPECT_TRUE(parser.initWithXMLString(text)) << kit::toUtf8(text);
        std::u16string value;
        EXPECT_TRUE(parser.stringValueForXQuery(u"/a", value));
        EXPECT_EQ(value, u"x");
    }
    expectNoLines();
}

TEST_F(HardeningTest, PredefinedEntitiesAndCharacterReferencesStillWork) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<a b='&apos;&#x20AC;'>&lt;&gt;&amp;&quot;&apos;&#65;&#x1F600;</a>"));
    std::u16string value;
    EXPECT_TRUE(parser.stringValueForXQuery(u"/a", value));
    EXPECT_EQ(value, u"<>&\"'A\U0001F600");
    EXPECT_TRUE(parser.stringValueForXQuery(u"/a/@b", value));
    EXPECT_EQ(value, u"'\u20AC");
}

// Small texts are parsed without asking the input to read more; a document whose start
// tags hold many references (which makes libxml2 re-read its input while it parses
// them) still parses, and serialises back to itself.
TEST_F(HardeningTest, SmallDocumentsWithReferencesInAttributesParse) {
    const std::u16string text =
        u"<r a=\"v&quot;&lt;&amp;&#9;&#10;\"><p>true</p><q>Data </q><l><e t=\"a&lt;b&amp;c&gt;&quot;'&#10;x&#10;&#9;\" "
        u"n=\"v&quot;&lt;&amp;&#9;&#10;\">cats<w n=\"N\"/><l><e t=\"a&lt;b&amp;c&gt;&quot;'&#10;x&#10;&#9;\" "
        u"n=\"v&quot;&lt;&amp;&#9;&#10;\">cats<w n=\"N\"/></e></l><l><e>cats</e></l></e></l><t>a&lt;b&amp;c&gt;\"'\n"
        u"x\n\t</t><l n=\"N\"/></r>";
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(text));
    std::u16string markup;
    ASSERT_TRUE(parser.getXMLString(markup));
    XMLParser again;
    ASSERT_TRUE(again.initWithXMLString(markup));
    std::u16string second;
    ASSERT_TRUE(again.getXMLString(second));
    EXPECT_EQ(second, markup);
}

TEST_F(HardeningTest, XIncludeIsNotProcessed) {
    TempFile secret("secret");
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<a xmlns:xi='http://www.w3.org/2001/XInclude'><xi:include href='" +
                                         kit::toUtf16(secret.path()) + u"' parse='text'/></a>"));
    std::u16string value = u"old";
    EXPECT_TRUE(parser.stringValueForXQuery(u"/a", value));
    EXPECT_EQ(value, u"");
}

TEST_F(HardeningTest, NestingDeeperThanTheLimitFailsAndFailsFast) {
    XMLParser parser;
    EXPECT_TRUE(parser.initWithXMLString(nested(256)));
    EXPECT_FALSE(parser.initWithXMLString(nested(257)));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(parser.initWithXMLString(nested(2000000)));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    std::u16string value;
    EXPECT_TRUE(parser.stringValueForXQuery(u"/e", value));  // the first document stays
    EXPECT_EQ(value, u"x");
}

// One start tag with count attributes, the first namespaces of them namespace
// declarations.
std::u16string tagWith(std::size_t count, std::size_t namespaces = 0) {
    std::u16string tag = u"<e";
    for (std::size_t i = 0; i < count; ++i) {
        const std::u16string number = kit::toUtf16(std::to_string(i));
        tag += i < namespaces ? u" xmlns:n" + number + u"='urn:" + number + u"'" : u" a" + number + u"=''";
    }
    return tag + u"/>";
}

// A parser's check for repeated attributes grows with the square of their number: a
// start tag beyond the limit is refused before it is parsed, as a payload and in a file.
TEST_F(HardeningTest, StartTagsBeyondTheAttributeLimitDoNotParse) {
    const struct {
        const char *why;
        std::u16string text;
        bool parses;
    } cases[] = {
        {"64 attributes", u"<r>" + tagWith(PELLARAPPBL_MAX_ATTRIBUTES) + u"</r>", true},
        {"64 with namespace declarations", u"<r>" + tagWith(PELLARAPPBL_MAX_ATTRIBUTES, 30) + u"</r>", true},
        {"65 attributes", u"<r>" + tagWith(PELLARAPPBL_MAX_ATTRIBUTES + 1) + u"</r>", false},
        {"65 with namespace declarations", u"<r>" + tagWith(PELLARAPPBL_MAX_ATTRIBUTES + 1, 1) + u"</r>", false},
        {"65 on the root, text beyond ASCII", tagWith(PELLARAPPBL_MAX_ATTRIBUTES + 1) + u"<!-- \u00E9 -->", false},
        {"a megabyte of attributes", u"<r>" + tagWith(100000) + u"</r>", false},
        {"a megabyte of namespace declarations", u"<r>" + tagWith(50000, 50000) + u"</r>", false},
        {"many on many tags", u"<r>" + repeat(tagWith(PELLARAPPBL_MAX_ATTRIBUTES), 100) + u"</r>", true},
    };
    for (const auto &c : cases) {
        XMLParser parser;
        EXPECT_EQ(parser.initWithXMLString(c.text), c.parses) << c.why;
        const TempFile file(kit::toUtf8(c.text));
        XMLParser fromFile;
        EXPECT_EQ(fromFile.initWithXMLPath(kit::toUtf16(file.path())), c.parses) << c.why << " (file)";
    }
    // Attributes a document type declaration gives defaults join every tag of their
    // element: no more may be declared. (The Windows build refuses every declaration.)
    const auto declaring = [](std::size_t count) {
        std::u16string text = u"<!DOCTYPE r [<!ATTLIST e";
        for (std::size_t i = 0; i < count; ++i) {
            text += u" a" + kit::toUtf16(std::to_string(i)) + u" CDATA 'v'";
        }
        return text + u">]><r><e/></r>";
    };
    XMLParser parser;
#ifndef _WIN32
    EXPECT_TRUE(parser.initWithXMLString(declaring(PELLARAPPBL_MAX_ATTRIBUTES)));
#endif
    EXPECT_FALSE(parser.initWithXMLString(declaring(PELLARAPPBL_MAX_ATTRIBUTES + 1)));
    EXPECT_FALSE(parser.initWithXMLString(declaring(70000)));
}

TEST_F(HardeningTest, AnEmptyElementIsALevel) {
    XMLParser parser;
    EXPECT_TRUE(parser.initWithXMLString(repeat(u"<e>", 255) + u"<b/>" + repeat(u"</e>", 255)));
    EXPECT_FALSE(parser.initWithXMLString(repeat(u"<e>", 256) + u"<b/>" + repeat(u"</e>", 256)));
    const TempFile deep(kit::toUtf8(repeat(u"<e>", 256) + u"<b a='/'/>" + repeat(u"</e>", 256)));
    EXPECT_FALSE(parser.initWithXMLPath(kit::toUtf16(deep.path())));
}

TEST_F(HardeningTest, LargePayloadsParseOrFailCleanly) {
    constexpr std::size_t sixtyFourMegabytes = 64u * 1024u * 1024u;
    // Many small elements: more nodes than any payload of the applet holds.
    {
        const std::u16string piece = u"<b/>";
        XMLParser parser;
        EXPECT_FALSE(parser.initWithXMLString(u"<a>" + repeat(piece, sixtyFourMegabytes / piece.size()) + u"</a>"));
    }
    // One text of 64 MB: if it parses, it is all there.
    {
        XMLParser parser;
        if (parser.initWithXMLString(u"<a>" + std::u16string(sixtyFourMegabytes, u'x') + u"</a>")) {
            std::u16string value;
            EXPECT_TRUE(parser.stringValueForXQuery(u"/a", value));
            EXPECT_EQ(value.size(), sixtyFourMegabytes);
            EXPECT_EQ(value.find_first_not_of(u'x'), std::u16string::npos);
        }
    }
    // 64 MB in fewer, larger elements and attributes: parses.
    {
        const std::u16string piece =
            u"<b v='" + std::u16string(4000, u'v') + u"'>" + std::u16string(4000, u't') + u"</b>";
        XMLParser parser;
        const bool parsed =
            parser.initWithXMLString(u"<a>" + repeat(piece, sixtyFourMegabytes / piece.size()) + u"</a>");
#ifdef _WIN32
        // The platform's service may run out of memory on it in a 32-bit process.
        if (!parsed) {
            expectNoLines();
            return;
        }
#endif
        ASSERT_TRUE(parsed);
        std::int32_t count = 0;
        parser.getNodeListForXQuery(u"/a/b", &count);
        EXPECT_EQ(count, static_cast<std::int32_t>(sixtyFourMegabytes / piece.size()));
    }
    expectNoLines();
}

TEST_F(HardeningTest, NodeBudgetCountsAttributes) {
    XMLParser parser;
    // 400 000 elements of two attributes each are 2 000 000 nodes with their values.
#ifdef _WIN32
    // The platform's service has no such budget of its own.
    EXPECT_TRUE(parser.initWithXMLString(u"<a>" + repeat(u"<b x='1' y='2'/>", 400000) + u"</a>"));
#else
    EXPECT_FALSE(parser.initWithXMLString(u"<a>" + repeat(u"<b x='1' y='2'/>", 400000) + u"</a>"));
#endif
    EXPECT_TRUE(parser.initWithXMLString(u"<a>" + repeat(u"<b x='1' y='2'/>", 100000) + u"</a>"));
}

TEST_F(HardeningTest, NamespaceNodesInASelectionAreSafeLeavesThatAreNotElements) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<r xmlns='urn:d' xmlns:p='urn:p'><p:c xmlns:q='urn:q'/></r>"));
#ifdef _WIN32
    // Wine's service selects namespace nodes; whether the platform's default selection
    // language has the namespace axis is for a real machine to tell (the test says).
    const bool selected = parser.nodeExistsXQuery(u"//namespace::*");
    std::cout << "[ " << testPlatform() << " ] the namespace axis " << (selected ? "selects" : "is refused")
              << std::endl;
    if (!selected && !runsUnderWine()) {
        return;
    }
#endif
    EXPECT_TRUE(parser.nodeExistsXQuery(u"//namespace::*"));
    std::int32_t count = 0;
    XmlNodeList list = parser.getNodeListForXQuery(u"//namespace::*", &count);
    ASSERT_GE(count, 7);  // xml, default and p on r; xml, default, p and q on c
    std::vector<std::u16string> names;
    for (std::int32_t i = 0; i < count; ++i) {
        EXPECT_TRUE(parser.getNodeAtIndexFromNodeList(list, i).empty());
        const auto item = list.get()->item(i);
#ifdef _WIN32
        if (item == nullptr) {
            continue;  // the platform's service counts namespace nodes but gives out no object for them
        }
#endif
        ASSERT_NE(item, nullptr);
        names.push_back(item->nodeName());
        XmlNode node(item);
        std::int32_t children = 5;
        EXPECT_TRUE(parser.getChildNodeList(node, &children).empty());
        EXPECT_TRUE(parser.getMapFromNode(node).empty());
        std::u16string markup;
        EXPECT_FALSE(parser.getNodeXMLString(node, markup));
        EXPECT_FALSE(parser.addChildToNode(u"x", u"1", node));
    }
#ifdef _WIN32
    if (names.empty()) {
        return;  // nothing more to read from namespace nodes that were not given out
    }
#endif
    EXPECT_NE(std::find(names.begin(), names.end(), u"xmlns:q"), names.end());
    std::u16string value;
    EXPECT_TRUE(parser.stringValueForXQuery(u"/*/*/namespace::q", value));
    EXPECT_EQ(value, u"urn:q");
    // The copies stay valid after the result they came from is gone.
    list = parser.getNodeListForXQuery(u"//namespace::q");
    XMLParser().initWithXMLString(u"<other/>");
    EXPECT_EQ(list.get()->item(0)->nodeValue(), u"urn:q");
}

TEST_F(HardeningTest, HandlesKeepTheirDocumentAliveAfterTheParserIsGone) {
    XmlElement root;
    XmlElement added;
    XmlNodeList items;
    XmlNode text;
    {
        XMLParser parser;
        ASSERT_TRUE(parser.initWithXMLString(u"<r><i>1</i><i>2</i></r>"));
        ASSERT_TRUE(parser.getRootNode(root));
        items = parser.getNodeListForXQuery(u"//i");
        std::int32_t count = 0;
        text = XmlNode(parser.getChildNodeList(parser.getNodeAtIndexFromNodeList(items, 0), &count).get()->item(0));
        ASSERT_TRUE(parser.addChildToNode(u"n", u"new", root, added));
        // A later document replaces this one in the parser, not under the handles.
        ASSERT_TRUE(parser.initWithXMLString(u"<other/>"));
    }
    XMLParser user;
    ASSERT_TRUE(user.initWithXMLString(u"<x/>"));
    EXPECT_EQ(user.getMapFromNode(root), (StringMap{{u"i", u"1"}, {u"n", u"new"}}));
    EXPECT_EQ(user.getAttrsMapOfNode(user.getNodeAtIndexFromNodeList(items, 1)), StringMap{});
    EXPECT_EQ(text.get()->text(), u"1");
    std::u16string markup;
    EXPECT_TRUE(user.getNodeXMLString(root, markup));
    EXPECT_EQ(markup, u"<i>1</i>");
    EXPECT_TRUE(user.addAttributeToNode(added, u"a", u"b"));
    // The handles are dropped in an order unlike the one they were made in.
    items = XmlNodeList();
    root = XmlElement();
    text = XmlNode();
}

TEST_F(HardeningTest, BuiltElementsThatNeverJoinTheTreeAreReleased) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<r/>"));
    XmlElement root;
    ASSERT_TRUE(parser.getRootNode(root));
    XmlElement child;
    ASSERT_TRUE(parser.addChildToNode(u"c", u"old", root, child));
    // Replacing the content of an element detaches its old text; the leak checker of the
    // sanitizer build proves it is freed with the document.
    ASSERT_TRUE(parser.addAttributeToNode(child, u"a", u"1"));
    ASSERT_TRUE(parser.addAttributeToNode(child, u"a", u"2"));
    EXPECT_FALSE(parser.addChildToNode(u"bad name", u"x", root));
    EXPECT_EQ(structureOf(markupOf(parser)), structureOf(u"<r><c a=\"2\">old</c></r>"));
}

}  // namespace
}  // namespace pellar::test
