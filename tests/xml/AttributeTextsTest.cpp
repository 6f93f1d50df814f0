/*
 * Checks that AttributeTexts::is, which compares an attribute's value in place, answers as a
 * lookup in the map from getAttrsMapOfNode does. The tests parse a small document, select nodes
 * and read them by node or by list and index. Where a map is the reference, both readings are
 * taken of the same node and probed with many name and value pairs. A name with no attribute
 * counts as an empty value in both readings. The parser, the selection helper and the log come
 * from the base fixture, and the log grows during a test, so callers note its length before the
 * call they want to observe.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "XmlTestSupport.h"
#include "kit/Utf.h"
#include "xml/XMLParser.h"

namespace pellar {
namespace {

class AttributeTextsTest : public test::XmlDocumentTest {
protected:
    // The texts of the lines logged since index `from`.
    std::vector<std::u16string> linesSince(std::size_t from) const {
        // Only the texts are copied out, so two stretches of the log compare equal wherever they
        // stand in it. When `from` equals the current size, nothing was logged and the result is
        // empty.
        std::vector<std::u16string> texts;
        for (std::size_t index = from; index < lines().size(); ++index) {
            texts.push_back(lines()[index].text);
        }
        return texts;
    }
};

// Comparing in place decides as a lookup in getAttrsMapOfNode's map does, for every
// kind of name an element's collection holds (plain, prefixed, namespace declarations)
// and for values that differ from the mapped one by a unit at either end.
TEST_F(AttributeTextsTest, ComparesAsTheAttributeMapReads) {
    ASSERT_TRUE(
        parse(u"<root xmlns:p=\"urn:p\">"
              u"<e id=\"com.zorvex.oobe.zhd.v1.pellarPanelVisible\" state=\"false\"/>"
              u"<e id=\"a&amp;b &lt;c&gt; &#x1F600; caf\u00e9 \u6f22\" p:id=\"prefixed\" state=\"\"/>"
              u"<e xmlns=\"urn:default\" xmlns:q=\"urn:q\" q:state=\"q\" id=\"tab&#9;nl&#10;\"/>"
              u"<e/>"
              u"<e p:id=\"only prefixed\" xmlns:p=\"urn:other\"/>"
              u"</root>"));
    const Selection entries = select(u"//*");
    // The root counts too: it and its five e children make six, and the root's one entry is its
    // declaration of p.
    ASSERT_EQ(entries.count, 6);
    // The last three names belong to no element here but are cut from real ones: "xmlns:" is
    // "xmlns:p" without its prefix and "i" is the start of "id". A comparison that stopped at the
    // shorter length would take them for a match.
    const std::vector<std::u16string> names = {u"id",      u"state",   u"p:id",   u"q:state", u"xmlns",
                                               u"xmlns:p", u"xmlns:q", u"xmlns:", u"",        u"i"};
    for (std::int32_t index = 0; index < entries.count; ++index) {
        const XmlElement element = parser.getNodeAtIndexFromNodeList(entries.nodes, index);
        const StringMap map = parser.getAttrsMapOfNode(element);
        // The same element is read by both routes, once from its own handle and once from the list
        // and index, and both must agree with the map.
        const AttributeTexts ofNode = parser.getAttributeTextsOfNode(element);
        const AttributeTexts inList = parser.getAttributeTextsAt(entries.nodes, index);
        for (const std::u16string &name : names) {
            const auto found = map.find(name);
            // An absent name is mapped to the empty text, so state="" on the second e and no state
            // at all on the fourth give the same expectation.
            const std::u16string mapped = found == map.end() ? u"" : found->second;
            // The set drops duplicates. For a mapped "false" it ends with seven values: false,
            // falsex, xfalse, alse, fals, the empty text and the emoji. For an empty mapped value
            // only four remain, as both ways of adding x give "x".
            std::set<std::u16string> values = {mapped, mapped + u"x", u"x" + mapped, u"", u"false", u"\U0001F600"};
            if (!mapped.empty()) {
                // The guard is needed because substr(1) on an empty string throws, and size() - 1
                // would wrap round.
                values.insert(mapped.substr(1));
                values.insert(mapped.substr(0, mapped.size() - 1));
            }
            for (const std::u16string &value : values) {
                for (const AttributeTexts *texts : {&ofNode, &inList}) {
                    EXPECT_EQ(texts->is(name, value), mapped == value)
                        << "element " << index << ", " << kit::toUtf8(name) << "=\"" << kit::toUtf8(value) << "\"";
                }
            }
        }
    }
}

// A selection may hold nodes that are not elements; only an element is compared in
// place. For any other node getNodeAtIndexFromNodeList gives no element, and the texts
// read as getAttrsMapOfNode reads that, with its warning: no attributes, not even an
// attribute node's own name and value.
TEST_F(AttributeTextsTest, SelectedNodesThatAreNotElementsReadAsTheirMapReads) {
    ASSERT_TRUE(
        parse(u"<root xmlns:p=\"urn:p\" id=\"r\">"
              u"<e id=\"x\" p:state=\"s\">text<![CDATA[cdata]]><!--note--><?pi data?></e>"
              u"</root>"));
    // `count` is the number of nodes the query must select and `elements` how many of them are
    // elements. The last row mixes three attributes, two elements and two texts, hence 7 and 2.
    // The declaration of p is not among the attributes, and e has two namespace nodes because the
    // built-in xml prefix is in scope beside p.
    const struct {
        const char *what;
        const char16_t *query;
        std::int32_t count;
        std::int32_t elements;
    } selections[] = {
        {"attributes", u"//@*", 3, 0},
        {"texts and a CDATA section", u"//text()", 2, 0},
        {"namespace nodes", u"//e/namespace::*", 2, 0},
        {"a comment and an instruction", u"//comment() | //processing-instruction()", 2, 0},
        {"the document", u"/", 1, 0},
        {"elements among attributes and texts", u"//@* | //* | //text()", 7, 2},
    };
    // Names and values are drawn from the selected nodes themselves, so a reading that wrongly
    // took an attribute node's own name and value would match at id and "r".
    const std::vector<std::u16string> names = {u"id", u"p:state", u"xmlns:p", u"xml", u"", u"text"};
    const std::vector<std::u16string> values = {u"", u"r", u"x", u"s", u"urn:p", u"text", u"cdata"};
    for (const auto &selection : selections) {
        SCOPED_TRACE(selection.what);
        const Selection list = select(selection.query);
        ASSERT_EQ(list.count, selection.count);
        std::int32_t elements = 0;
        for (std::int32_t index = 0; index < list.count; ++index) {
            // The in-place reading runs first and its log lines are copied at once, before the
            // calls below can add theirs.
            const std::size_t before = lines().size();
            const AttributeTexts inList = parser.getAttributeTextsAt(list.nodes, index);
            const std::vector<std::u16string> listLines = linesSince(before);

            const XmlNode node = parser.getNodeAtIndexFromNodeList(list.nodes, index);
            // Taken after the node is fetched, so that only lines logged by getAttrsMapOfNode
            // itself are compared with those of the in-place reading.
            const std::size_t mapBefore = lines().size();
            const StringMap map = parser.getAttrsMapOfNode(node);
            EXPECT_EQ(listLines, linesSince(mapBefore)) << "node " << index;
            const bool element = !node.empty();
            elements += element ? 1 : 0;
            EXPECT_TRUE(element || map.empty()) << "node " << index;
            for (const std::u16string &name : names) {
                const auto found = map.find(name);
                for (const std::u16string &value : values) {
                    // With no entry in the map, the empty value is the one that must match.
                    const bool mapped = found == map.end() ? value.empty() : found->second == value;
                    EXPECT_EQ(inList.is(name, value), mapped)
                        << "node " << index << ", " << kit::toUtf8(name) << "=\"" << kit::toUtf8(value) << "\"";
                }
            }
        }
        // Without this count the loop would also pass if every node came back empty, since an
        // empty map and empty texts agree.
        EXPECT_EQ(elements, selection.elements);
    }
}

TEST_F(AttributeTextsTest, AnEmptyNodeOrAnIndexOutsideTheListReadsAsNoAttributes) {
    ASSERT_TRUE(parse(u"<root id=\"x\"/>"));
    const Selection roots = select(u"/root");
    ASSERT_EQ(roots.count, 1);
    // The four readings are an empty node, the index just past the only entry, a negative index
    // and an empty list. The root does carry id="x", so the second expectation would fail if an
    // index outside the list were moved to the nearest entry.
    for (const AttributeTexts &texts :
         {parser.getAttributeTextsOfNode(XmlNode()), parser.getAttributeTextsAt(roots.nodes, 1),
          parser.getAttributeTextsAt(roots.nodes, -1), parser.getAttributeTextsAt({}, 0)}) {
        EXPECT_TRUE(texts.is(u"id", u""));
        EXPECT_FALSE(texts.is(u"id", u"x"));
    }
}

}  // namespace
}  // namespace pellar
