// Loading and querying through XMLParser: results, outputs and log lines.

#include <cctype>
#include <cerrno>
#include <iostream>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "KnownDeviations.h"
#include "SystemError.h"
#include "XmlTestSupport.h"

namespace pellar::test {
namespace {

using QueryTest = XmlLogTest;

// A list and a node from another parser, for operations that check their handle first.
struct ForeignHandles {
    // Declared first and so destroyed last: members go in reverse order, and the list and the root
    // are released before the parser they came from.
    XMLParser parser;
    XmlNodeList list;
    XmlElement root;
    // Ignores the results of its calls, since a constructor cannot return out of a failed
    // assertion; the test asserts that the list is not empty before it relies on these handles.
    ForeignHandles() {
        parser.initWithXMLString(u"<r a='1'><c/></r>");
        list = parser.getNodeListForXQuery(u"//c");
        parser.getRootNode(root);
    }
};

// The foreign list and root are not empty, so the operations that take a handle get past their
// handle check and reach the check for a loaded document. Each output starts with a value that a
// failed call would not produce, which tells an untouched text from a count that was set to 0.
TEST_F(QueryTest, ParserWithoutDocumentAnswersEveryQueryWithItsWarningOrSilently) {
    ForeignHandles foreign;
    ASSERT_FALSE(foreign.list.empty());
    // Drops whatever loading the foreign document may have logged, so that the counts below start
    // from zero.
    host.clear();
    XMLParser parser;
    std::u16string output = u"kept";
    std::int32_t count = 7;
    XmlElement root;

    // The two silent operations run first: expectNoLines looks at the whole log, so it has to come
    // before the six calls that each write a warning.
    EXPECT_FALSE(parser.nodeExistsXQuery(u"//c"));
    std::int32_t childCount = 3;
    EXPECT_TRUE(parser.getChildNodeList(foreign.root, &childCount).empty());
    EXPECT_EQ(childCount, 0);
    expectNoLines();

    // The order of these six calls is the order of the expected lines below. A failed text query
    // leaves its output alone, while a failed list query sets its count to 0.
    EXPECT_FALSE(parser.stringValueForXQuery(u"//c", output));
    EXPECT_TRUE(parser.getNodeListForXQuery(u"//c", &count).empty());
    EXPECT_TRUE(parser.getNodeAtIndexFromNodeList(foreign.list, 0).empty());
    EXPECT_TRUE(parser.getMapFromNode(foreign.root).empty());
    EXPECT_TRUE(parser.getAttrsMapOfNode(foreign.root).empty());
    EXPECT_FALSE(parser.getRootNode(root));
    EXPECT_EQ(output, u"kept");
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(root.empty());

    const std::vector<std::u16string> expected = {
        u"stringValueForXQuery ... XMLParser not Initialized ...",
        u"getNodeListForXQuery ... XMLParser not Initialized ...",
        u"getNodeListForXQuery ... XMLParser not Initialized ...",  // shared by getNodeAtIndexFromNodeList
        u"getMapFromNode ... XMLParser not Initialized ...",
        u"getAttrsMapOfNode ... XMLParser not Initialized ...",
        u"getRootNode ... XMLParser not Initialized ...",
    };
    // Stops the test on a different number of lines, because the loop indexes lines() by the size
    // of the expected list.
    ASSERT_EQ(lines().size(), expected.size()) << linesForHumans();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        expectLine(lines()[i], PELLARAPPBL_LOG_WARNING, expected[i]);
    }
}

// Both conditions hold here, an empty handle and no document, so the line that appears shows which
// check comes first. With the handles of the test above, the same calls report the missing
// document instead.
TEST_F(QueryTest, EmptyHandlesAreReportedBeforeAMissingDocument) {
    XMLParser parser;
    EXPECT_TRUE(parser.getNodeAtIndexFromNodeList(XmlNodeList(), 0).empty());
    EXPECT_TRUE(parser.getMapFromNode(XmlNode()).empty());
    EXPECT_TRUE(parser.getAttrsMapOfNode(XmlNode()).empty());
    ASSERT_EQ(lines().size(), 3u);
    expectLine(lines()[0], PELLARAPPBL_LOG_WARNING, u"getNodeAtIndexFromNodeList ... NodeList is null.");
    expectLine(lines()[1], PELLARAPPBL_LOG_WARNING, u"getMapFromNode ... Node is null.");
    expectLine(lines()[2], PELLARAPPBL_LOG_WARNING,
               u"getMapFromNode ... Node is null.");  // shared by getAttrsMapOfNode
}

// The reason serves three times: as the printed parameter, as the source of the test's name, and
// as the key that picks out the unbound prefix case in the test body. It must therefore stay
// unique within the suite, and changing that one text means changing the comparison too.
struct TextThatDoesNotParse {
    const char *why;
    std::u16string text;
};

// Names the case in test output (the raw bytes would say nothing).
void PrintTo(const TextThatDoesNotParse &c, std::ostream *os) { *os << c.why; }

class MalformedTextTest : public XmlLogTest, public ::testing::WithParamInterface<TextThatDoesNotParse> {};

// Loads a good document first, so that a failed load can be told from one that empties the parser:
// after the failure the query for the old root must still answer with its text.
TEST_P(MalformedTextTest, FailsSilentlyAndKeepsThePreviousDocument) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<old>kept</old>"));
    const bool parsed = parser.initWithXMLString(GetParam().text);
    // The deviation is consulted just for the one case it concerns, and just when that text did
    // parse. The test then ends early, because a successful load has replaced the old document and
    // the checks below could not hold. The reason is wrapped in a std::string since comparing two
    // char pointers would compare addresses.
    if (parsed && std::string(GetParam().why) == "unbound prefix" && accepts(KnownDeviation::unboundPrefixParses)) {
        return;
    }
    EXPECT_FALSE(parsed);
    std::u16string value;
    EXPECT_TRUE(parser.stringValueForXQuery(u"/old", value));
    EXPECT_EQ(value, u"kept");
    expectNoLines();
}

// The surrogates are appended as single char16_t units because a string literal may not name a
// surrogate by its code point. The last case fails under either reading: taken whole it contains a
// NUL, which XML does not allow, and taken up to the NUL it is an unclosed element.
INSTANTIATE_TEST_SUITE_P(
    NotWellFormed, MalformedTextTest,
    ::testing::Values(TextThatDoesNotParse{"empty", u""}, TextThatDoesNotParse{"only white space", u"  \n"},
                      TextThatDoesNotParse{"plain text", u"hello"}, TextThatDoesNotParse{"unclosed element", u"<a>"},
                      TextThatDoesNotParse{"mismatched end tag", u"<a></b>"},
                      TextThatDoesNotParse{"second root element", u"<a/><b/>"},
                      TextThatDoesNotParse{"text after the root", u"<a/>tail"},
                      TextThatDoesNotParse{"undefined entity", u"<a>&nbsp;</a>"},
                      TextThatDoesNotParse{"undefined entity in attribute", u"<a b='&nbsp;'/>"},
                      TextThatDoesNotParse{"duplicate attribute", u"<a x='1' x='2'/>"},
                      TextThatDoesNotParse{"unbound prefix", u"<p:a/>"},
                      TextThatDoesNotParse{"character not allowed in XML", u"<a>\uFFFF</a>"},
                      TextThatDoesNotParse{"control character", u"<a>\u0001</a>"},
                      TextThatDoesNotParse{"lone high surrogate", std::u16string(u"<a>") + char16_t(0xD800) + u"</a>"},
                      TextThatDoesNotParse{"lone low surrogate", std::u16string(u"<a>") + char16_t(0xDC00) + u"</a>"},
                      TextThatDoesNotParse{"surrogates reversed",
                                           std::u16string(u"<a>") + char16_t(0xDC00) + char16_t(0xD800) + u"</a>"},
                      TextThatDoesNotParse{"cut at a NUL", std::u16string(u"<a>x", 4) + u'\0' + u"</a>"}),
    [](const ::testing::TestParamInfo<TextThatDoesNotParse> &testCase) {
        // GoogleTest takes only ASCII letters, digits and underscores in a parameter name, so "cut
        // at a NUL" becomes "cut_at_a_NUL". Two reasons that differ just in punctuation would end
        // up with the same name, which GoogleTest rejects.
        std::string name = testCase.param.why;
        for (char &c : name) {
            // The cast matters because isalnum is undefined for a negative char other than EOF.
            c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
        }
        return name;
    });

TEST_F(QueryTest, TextIsParsedAsAlreadyDecodedWhateverItsDeclarationSays) {
    // Covers a single-byte encoding, UTF-16, an encoding name that nothing defines, and a byte
    // order mark ahead of the declaration.
    for (const std::u16string declaration :
         {u"<?xml version='1.0' encoding='ISO-8859-1'?>", u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>",
          u"<?xml version='1.0' encoding='x-unknown'?>", u"\uFEFF<?xml version='1.0'?>"}) {
        // A new parser for each declaration: a failed load keeps the previous document, which
        // could otherwise answer the query in its place.
        XMLParser parser;
#ifdef _WIN32
        if (declaration.find(u"x-unknown") != std::u16string::npos) {
            // Wine's service refuses a declaration that names an encoding it does not
            // know; what the platform's does is not established: the test says what it
            // saw, for the report from a real machine.
            const bool parsed = parser.initWithXMLString(declaration + u"<a/>");
            ::testing::Test::RecordProperty("unknownEncodingParses", parsed ? "yes" : "no");
            std::cout << "[ " << testPlatform() << " ] a text declaring an unknown encoding "
                      << (parsed ? "parses" : "is refused") << std::endl;
            EXPECT_FALSE(parsed && runsUnderWine()) << "wine's service refuses it";
            // Holds for both outcomes: a text that parsed has the element, and a refused one
            // leaves this parser without a document, so the query finds nothing.
            EXPECT_EQ(parser.nodeExistsXQuery(u"/a"), parsed);
            continue;
        }
#endif
        // One character within Latin-1, one beyond it and one that needs a surrogate pair:
        // decoding the text a second time by its declared encoding would change the value read
        // back.
        ASSERT_TRUE(parser.initWithXMLString(declaration + u"<a>\u00E9\u4E2D\U0001F600</a>"))
            << kit::toUtf8(declaration);
        std::u16string value;
        EXPECT_TRUE(parser.stringValueForXQuery(u"/a", value));
        EXPECT_EQ(value, u"\u00E9\u4E2D\U0001F600");
    }
    expectNoLines();
}

// Text content joins the text and CDATA below a node and skips comments, so the query for c gives
// y, then z, then the CDATA text. The union of c and b gives x, since b stands first in the
// document whatever the order in the query. A comment that is itself selected does give its own
// text.
TEST_F(QueryTest, TextOfASelectionIsTheTextContentOfItsFirstNodeInDocumentOrder) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<a><b>x</b><c><d>y</d><!--no--><e>z<![CDATA[<w>]]></e></c><f/></a>"));
    struct Case {
        std::u16string query;
        std::u16string text;
    };
    for (const Case &c :
         {Case{u"//c", u"yz<w>"}, Case{u"/a/*", u"x"}, Case{u"//c | //b", u"x"}, Case{u"//e/text()", u"z"},
          Case{u"/", u"xyz<w>"}, Case{u"//f", u""}, Case{u"//comment()", u"no"}}) {
        // Starts with other text so that the query for the empty element f shows a success
        // overwriting the output with an empty string.
        std::u16string value = u"old";
        EXPECT_TRUE(parser.stringValueForXQuery(c.query, value)) << kit::toUtf8(c.query);
        EXPECT_EQ(value, c.text) << kit::toUtf8(c.query);
    }
    // No matching node is a failure that leaves the output as it was, unlike a matching node
    // without text.
    std::u16string untouched = u"old";
    EXPECT_FALSE(parser.stringValueForXQuery(u"//none", untouched));
    EXPECT_EQ(untouched, u"old");
    expectNoLines();
}

TEST_F(QueryTest, SelectionsComeInDocumentOrderWithTheirCount) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<r><i n='1'/><g><i n='2'/></g><i n='3'/></r>"));
    std::int32_t count = -1;
    // The union names the items in the order 2, 3, 1; the loop below expects them as 1, 2, 3,
    // which is their place in the document and not in the query.
    const XmlNodeList list = parser.getNodeListForXQuery(u"//g/i | //i[@n='3'] | /r/i[@n='1']", &count);
    ASSERT_EQ(count, 3);
    for (std::int32_t i = 0; i < count; ++i) {
        const StringMap attributes = parser.getAttrsMapOfNode(parser.getNodeAtIndexFromNodeList(list, i));
        // The expected value is worked out from the index: for i = 2 it is '1' + 2, the string
        // "3". Whole maps are compared, so an additional attribute would fail as well.
        EXPECT_EQ(attributes, (StringMap{{u"n", std::u16string(1, static_cast<char16_t>(u'1' + i))}}));
    }
    expectNoLines();
}

// Valid indexes run from 0 to count - 1. With two elements, index 1 gives a handle, while 2 and -1
// give empty ones. Being out of range is an ordinary answer here and not a logged error, unlike
// passing an empty list.
TEST_F(QueryTest, EmptySelectionsAndIndexesOutsideTheListGiveEmptyHandlesWithoutALine) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<r><a/>text<a/></r>"));
    std::int32_t count = 5;
    EXPECT_TRUE(parser.getNodeListForXQuery(u"//none", &count).empty());
    EXPECT_EQ(count, 0);
    const XmlNodeList list = parser.getNodeListForXQuery(u"//a", &count);
    ASSERT_EQ(count, 2);
    EXPECT_FALSE(parser.getNodeAtIndexFromNodeList(list, 1).empty());
    EXPECT_TRUE(parser.getNodeAtIndexFromNodeList(list, count).empty());
    EXPECT_TRUE(parser.getNodeAtIndexFromNodeList(list, -1).empty());
    // An item that is not an element.
    const XmlNodeList texts = parser.getNodeListForXQuery(u"/r/text()", &count);
    ASSERT_EQ(count, 1);
    EXPECT_TRUE(parser.getNodeAtIndexFromNodeList(texts, 0).empty());
    EXPECT_FALSE(parser.getNodeListForXQuery(u"//a").empty());  // no count asked for
    expectNoLines();
}

TEST_F(QueryTest, RejectedQueryLogsTheFaultOnceAndFailsTheQueriesBuiltOnIt) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<a><b/></a>"));
    // The three kinds common to all platforms are an incomplete expression, one that yields a
    // number instead of nodes, and a call to a function that does not exist.
    std::vector<std::u16string> rejected = {u"1+", u"count(//b)", u"nosuchfunction()"};
#ifdef _WIN32
    // The service finds nothing under a prefix that no namespace binds (wine's finds
    // nothing; the platform's refuses the query): either way, no node.
    EXPECT_FALSE(parser.nodeExistsXQuery(u"//p:b"));
#else
    // Wine's service crashes on a second evaluation of a query its pattern syntax rejects.
    rejected.insert(rejected.end(), {u"//[", u"@@", u"", u"//p:b"});
#endif
    for (const std::u16string &query : rejected) {
        // Cleared for each query, so the three lines counted below belong to this query alone.
        host.clear();
        EXPECT_FALSE(parser.nodeExistsXQuery(query));
        std::u16string output = u"kept";
        EXPECT_FALSE(parser.stringValueForXQuery(query, output));
        EXPECT_EQ(output, u"kept");
        std::int32_t count = 9;
        EXPECT_TRUE(parser.getNodeListForXQuery(query, &count).empty());
        EXPECT_EQ(count, 0);
        // Each of the three logs the fault of its own nodeExistsXQuery step, nothing more.
        ASSERT_EQ(lines().size(), 3u) << kit::toUtf8(query) << "\n" << linesForHumans();
        for (const LogLine &line : lines()) {
            EXPECT_EQ(line.level, PELLARAPPBL_LOG_FAULT);
            // The format is compared with its placeholders still in it, which leaves the status
            // value open; the text is then searched just to rule out a status of zero.
            EXPECT_EQ(line.format, u"Caught exception in ... nodeExistsXQuery. com error:%x  system error:%d");
            EXPECT_EQ(line.text.find(u"com error:0 "), std::u16string::npos) << "a status code is given";
        }
    }
}

TEST_F(QueryTest, WhiteSpaceOnlyTextIsNotPartOfALoadedDocument) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<a>\r\n  <b> \t\n </b>\n  <c> x </c>\n  <d><![CDATA[ ]]></d>\n</a>"));
    XmlElement root;
    ASSERT_TRUE(parser.getRootNode(root));
    std::int32_t count = 0;
    // The returned list is dropped because the count is what matters: text kept between the
    // elements would raise it above 3.
    parser.getChildNodeList(root, &count);
    EXPECT_EQ(count, 3);  // b, c and d: no text between them
    std::u16string value = u"old";
    EXPECT_TRUE(parser.stringValueForXQuery(u"//b", value));
    EXPECT_EQ(value, u"");
    // The element has no child node at all, which is more than the empty text checked above can
    // show.
    EXPECT_FALSE(parser.nodeExistsXQuery(u"//b/node()"));
    // White space at the ends of a text may or may not be part of what a service reads.
    const auto textOfC = [](const std::u16string &text) { return text == u"x" ? std::u16string(u" x ") : text; };
    EXPECT_TRUE(parser.stringValueForXQuery(u"//c", value));
    EXPECT_EQ(textOfC(value), u" x ");
    // A CDATA section is character data that was written on purpose.
    EXPECT_TRUE(parser.stringValueForXQuery(u"//d", value));
    EXPECT_EQ(value, u" ");
    StringMap map = parser.getMapFromNode(root);
    // Replaces the entry in place. If c had been missing, the subscript would add it with an empty
    // text and the comparison below would fail. There is no entry for b, because its text is
    // empty.
    map[u"c"] = textOfC(map[u"c"]);
    EXPECT_EQ(map, (StringMap{{u"c", u" x "}, {u"d", u" "}}));
}

// In this document the first x wins over the second, the empty w gives way to the later w with 3,
// and y, z and a leave no entry, z because its white space is not kept on loading. Text directly
// in the node is entered under the name #text.
TEST_F(QueryTest, MapFromNodeTakesTheFirstNonEmptyTextOfEachChildName) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<n>t<x>1</x><x>2</x><y/><z>  </z><w></w><w>3</w><a/><B>b</B></n>"));
    XmlElement root;
    ASSERT_TRUE(parser.getRootNode(root));
    const StringMap map = parser.getMapFromNode(root);
    // Copied into a vector so that the order of iteration is compared along with the entries.
    const std::vector<std::pair<std::u16string, std::u16string>> entries(map.begin(), map.end());
    // Ordered by UTF-16 code units: "#" < "B" < "w" < "x".
    const std::vector<std::pair<std::u16string, std::u16string>> expected = {
        {u"#text", u"t"}, {u"B", u"b"}, {u"w", u"3"}, {u"x", u"1"}};
    EXPECT_EQ(entries, expected);
    // A node without children gives an empty map and logs nothing, so an empty result here is not
    // a failure.
    XmlElement leaf = parser.getNodeAtIndexFromNodeList(parser.getNodeListForXQuery(u"//a"), 0);
    EXPECT_TRUE(parser.getMapFromNode(leaf).empty());
    expectNoLines();
}

TEST_F(QueryTest, MapFromNodeKeysChildrenByTheirWholeNameHoweverLong) {
    // The names are 300 and 259 units long, and the shorter is exactly the start of the longer.
    // Cutting keys to 259 units or fewer would make the two the same, leaving one entry where two
    // are expected.
    const std::u16string longName = u"n" + std::u16string(299, u'a');
    const std::u16string almost = u"n" + std::u16string(258, u'a');
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<r><" + longName + u">long</" + longName + u"><" + almost + u">259</" +
                                         almost + u"></r>"));
    XmlElement root;
    ASSERT_TRUE(parser.getRootNode(root));
    EXPECT_EQ(parser.getMapFromNode(root), (StringMap{{longName, u"long"}, {almost, u"259"}}));
    expectNoLines();
}

// Keys are the names the DOM gives: fixed names starting with # for text, comment and CDATA, the
// prefixed name for an element and the target for a processing instruction, whose data is the
// value.
TEST_F(QueryTest, NodeNamesFollowTheDomForEveryKindOfChild) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<r xmlns:p='urn:p'>t<!--c--><![CDATA[d]]><p:e>1</p:e><?pi data?></r>"));
    XmlElement root;
    ASSERT_TRUE(parser.getRootNode(root));
    EXPECT_TRUE(parser.getChildNodeList(root, nullptr).empty());  // no count output: nothing
    std::int32_t count = 0;
    const XmlNodeList children = parser.getChildNodeList(root, &count);
    ASSERT_EQ(count, 5);
    EXPECT_EQ(parser.getMapFromNode(root),
              (StringMap{
                  {u"#text", u"t"}, {u"#comment", u"c"}, {u"#cdata-section", u"d"}, {u"p:e", u"1"}, {u"pi", u"data"}}));
    // Only the element of the five is given out as an element.
    for (std::int32_t i = 0; i < count; ++i) {
        // The children in order are text, comment, CDATA, element and processing instruction, so
        // index 3 is the one that yields a handle.
        EXPECT_EQ(parser.getNodeAtIndexFromNodeList(children, i).empty(), i != 3) << i;
    }
}

TEST_F(QueryTest, ChildListOfALeafIsEmptyWithCountZero) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<r><leaf/></r>"));
    const XmlElement leaf = parser.getNodeAtIndexFromNodeList(parser.getNodeListForXQuery(u"//leaf"), 0);
    // Set to a value other than 0 before each call, so that the check proves the call wrote the
    // count.
    std::int32_t count = 4;
    EXPECT_TRUE(parser.getChildNodeList(leaf, &count).empty());
    EXPECT_EQ(count, 0);
    count = 4;
    // An empty node is answered like a leaf, without the warning that getMapFromNode and
    // getAttrsMapOfNode give for one.
    EXPECT_TRUE(parser.getChildNodeList(XmlNode(), &count).empty());
    EXPECT_EQ(count, 0);
    expectNoLines();
}

TEST_F(QueryTest, AttributeMapHoldsValuesAndNamespaceDeclarationsAsTheDomListsThem) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(
        u"<r xmlns='urn:d' xmlns:p='urn:p' p:a='1' b='' c='&lt;&amp;&#x41;&quot;' xml:lang='en'><k/></r>"));
    XmlElement root;
    ASSERT_TRUE(parser.getRootNode(root));
    // The values arrive with their references resolved, so c holds four characters. An attribute
    // with an empty value keeps its entry, whereas getMapFromNode leaves out a child with empty
    // text.
    EXPECT_EQ(parser.getAttrsMapOfNode(root), (StringMap{{u"b", u""},
                                                         {u"c", u"<&A\""},
                                                         {u"p:a", u"1"},
                                                         {u"xml:lang", u"en"},
                                                         {u"xmlns", u"urn:d"},
                                                         {u"xmlns:p", u"urn:p"}}));
    // Selects by position because the default namespace applies to both elements, and an
    // unprefixed name in XPath 1.0 matches elements in no namespace.
    const XmlElement child = parser.getNodeAtIndexFromNodeList(parser.getNodeListForXQuery(u"/*/*"), 0);
    ASSERT_FALSE(child.empty());
    // The namespaces in scope are inherited from the root but not declared on the child, so they
    // are not listed for it.
    EXPECT_TRUE(parser.getAttrsMapOfNode(child).empty());
    expectNoLines();
}

TEST_F(QueryTest, AttributeMapOfANodeThatIsNotAnElementIsAMissingHandleFault) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<r>text</r>"));
    XmlElement root;
    ASSERT_TRUE(parser.getRootNode(root));
    std::int32_t count = 0;
    const XmlNodeList children = parser.getChildNodeList(root, &count);
    ASSERT_EQ(count, 1);
    // Only an XmlNode can name the text node: take it through the child list's own item.
    const XmlNode text(children.get()->item(0));
    // A code left from before the operation is not the operation's: the missing handle
    // set none.
    pellar::test::setLastSystemError(42);
    EXPECT_TRUE(parser.getAttrsMapOfNode(text).empty());
    // The status is that of the missing handle, and the system error is reported as 0 even though
    // 42 was set just before.
    expectOneLine(40, u"Caught exception in ... getAttrsMapOfNode. com error:80004003  system error:0");
}

// A comment stands ahead of the root, so taking the first child of the document would give a node
// that is not the root.
TEST_F(QueryTest, RootNodeIsTheDocumentElement) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<!--before--><root><x>1</x></root>"));
    XmlElement root;
    ASSERT_TRUE(parser.getRootNode(root));
    EXPECT_EQ(parser.getMapFromNode(root), (StringMap{{u"x", u"1"}}));
    std::u16string markup;
    EXPECT_TRUE(parser.getNodeXMLString(root, markup));
    // The markup of a node is what it contains, without its own start and end tags.
    EXPECT_EQ(markup, u"<x>1</x>");
    expectNoLines();
}

TEST_F(QueryTest, ALaterInitReplacesTheDocument) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<first/>"));
    ASSERT_TRUE(parser.initWithXMLString(u"<second/>"));
    // The first document is gone entirely: a second load neither adds to it nor leaves it open to
    // queries.
    EXPECT_FALSE(parser.nodeExistsXQuery(u"/first"));
    EXPECT_TRUE(parser.nodeExistsXQuery(u"/second"));
}

}  // namespace
}  // namespace pellar::test
