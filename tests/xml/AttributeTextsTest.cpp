#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kit/Utf.h"
#include "xml/XMLParser.h"

namespace pellar {
namespace {

// Comparing in place decides as a lookup in getAttrsMapOfNode's map does, for every
// kind of name an element's collection holds (plain, prefixed, namespace declarations)
// and for values that differ from the mapped one by a unit at either end.
TEST(AttributeTextsTest, ComparesAsTheAttributeMapReads) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(
        u"<root xmlns:p=\"urn:p\">"
        u"<e id=\"com.zorvex.oobe.zhd.v1.pellarPanelVisible\" state=\"false\"/>"
        u"<e id=\"a&amp;b &lt;c&gt; &#x1F600; caf\u00e9 \u6f22\" p:id=\"prefixed\" state=\"\"/>"
        u"<e xmlns=\"urn:default\" xmlns:q=\"urn:q\" q:state=\"q\" id=\"tab&#9;nl&#10;\"/>"
        u"<e/>"
        u"<e p:id=\"only prefixed\" xmlns:p=\"urn:other\"/>"
        u"</root>"));
    std::int32_t count = 0;
    const XmlNodeList entries = parser.getNodeListForXQuery(u"//*", &count);
    ASSERT_EQ(count, 6);
    const std::vector<std::u16string> names = {u"id",      u"state",   u"p:id",   u"q:state", u"xmlns",
                                               u"xmlns:p", u"xmlns:q", u"xmlns:", u"",        u"i"};
    for (std::int32_t index = 0; index < count; ++index) {
        const XmlElement element = parser.getNodeAtIndexFromNodeList(entries, index);
        const StringMap map = parser.getAttrsMapOfNode(element);
        const AttributeTexts ofNode = parser.getAttributeTextsOfNode(element);
        const AttributeTexts inList = parser.getAttributeTextsAt(entries, index);
        for (const std::u16string &name : names) {
            const auto found = map.find(name);
            const std::u16string mapped = found == map.end() ? u"" : found->second;
            std::set<std::u16string> values = {mapped, mapped + u"x", u"x" + mapped, u"", u"false", u"\U0001F600"};
            if (!mapped.empty()) {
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

TEST(AttributeTextsTest, AnEmptyNodeOrAnIndexOutsideTheListReadsAsNoAttributes) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(u"<root id=\"x\"/>"));
    std::int32_t count = 0;
    const XmlNodeList roots = parser.getNodeListForXQuery(u"/root", &count);
    ASSERT_EQ(count, 1);
    for (const AttributeTexts &texts : {parser.getAttributeTextsOfNode(XmlNode()), parser.getAttributeTextsAt(roots, 1),
                                        parser.getAttributeTextsAt(roots, -1), parser.getAttributeTextsAt({}, 0)}) {
        EXPECT_TRUE(texts.is(u"id", u""));
        EXPECT_FALSE(texts.is(u"id", u"x"));
    }
}

}  // namespace
}  // namespace pellar
