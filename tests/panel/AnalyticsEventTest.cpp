/*
 * Checks the XML payload that AnalyticsEvent::toPayload writes: which elements appear, in what
 * order, and whether texts survive escaping. The payload is examined in two ways: childOrder
 * searches the raw text for opening tags to learn their order, and XMLParser reads it back to
 * compare the values. The event code and the parameter container are expected even in an empty
 * event, while the optional elements depend on their fields being set.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "panel/AnalyticsEvent.h"
#include "xml/XMLParser.h"

namespace pellar {
namespace {

// The element names of the root's children, in document order, read from the
// serialised form (the XML layer gives no node names).
std::vector<std::u16string> childOrder(const std::u16string &xml, const std::vector<std::u16string> &candidates) {
    std::vector<std::pair<std::size_t, std::u16string>> found;
    for (const auto &name : candidates) {
        // The character after the name must be one that can end it in a tag. Without this check
        // "<eventParam" would also match the start of "<eventParamData>". Closing tags begin with
        // "</" and so never match. Depth is not looked at: an eventParam inside eventParamData
        // would be listed too.
        for (const char16_t *end : {u">", u"/", u" "}) {
            // Searching on from at + 1 finds every occurrence, so a repeated element is listed as
            // often as it appears.
            for (auto at = xml.find(u"<" + name + end); at != std::u16string::npos;
                 at = xml.find(u"<" + name + end, at + 1)) {
                found.emplace_back(at, name);
            }
        }
    }
    // Pairs compare by their first part, the position, so sorting puts the names in document
    // order.
    std::sort(found.begin(), found.end());
    std::vector<std::u16string> names;
    for (const auto &entry : found) {
        names.push_back(entry.second);
    }
    return names;
}

// The order in this list has no effect on the result, because childOrder sorts by position.
const std::vector<std::u16string> eventElements = {u"eventCode",          u"eventSubCode", u"userGuid",
                                                   u"eventReqActionCode", u"userTID",      u"blob",
                                                   u"eventParamData",     u"eventParam"};

std::u16string payloadOf(const AnalyticsEvent &event) {
    std::u16string payload;
    // A fatal ASSERT cannot be used in a function that returns a value. After a failure the caller
    // goes on with whatever the payload holds.
    EXPECT_TRUE(event.toPayload(payload));
    return payload;
}

TEST(AnalyticsEventTest, OptionalElementsAppearOnlyWhenSetInTheirOrder) {
    AnalyticsEvent event;
    event.eventCode = u"ZHDC_PELLAR_LEARNMORE";
    EXPECT_EQ(childOrder(payloadOf(event), eventElements),
              (std::vector<std::u16string>{u"eventCode", u"eventParamData"}));

    // blob is set before eventSubCode but is expected after it: the order is fixed by the writer,
    // not by the assignments.
    event.blob = u"b";
    event.eventSubCode = u"s";
    EXPECT_EQ(childOrder(payloadOf(event), eventElements),
              (std::vector<std::u16string>{u"eventCode", u"eventSubCode", u"blob", u"eventParamData"}));

    event.userGuid = u"g";
    event.eventReqActionCode = u"r";
    event.userTID = u"t";
    const std::u16string full = payloadOf(event);
    EXPECT_EQ(childOrder(full, eventElements),
              (std::vector<std::u16string>{u"eventCode", u"eventSubCode", u"userGuid", u"eventReqActionCode",
                                           u"userTID", u"blob", u"eventParamData"}));
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(full));
    const std::pair<const char16_t *, const char16_t *> texts[] = {{u"/event/eventCode", u"ZHDC_PELLAR_LEARNMORE"},
                                                                   {u"/event/eventSubCode", u"s"},
                                                                   {u"/event/userGuid", u"g"},
                                                                   {u"/event/eventReqActionCode", u"r"},
                                                                   {u"/event/userTID", u"t"},
                                                                   {u"/event/blob", u"b"}};
    for (const auto &[query, expected] : texts) {
        std::u16string text;
        EXPECT_TRUE(parser.stringValueForXQuery(query, text));
        EXPECT_EQ(text, expected);
    }
}

TEST(AnalyticsEventTest, EmptyEventCodeStillGivesItsElement) {
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(payloadOf(AnalyticsEvent())));
    // The starting value proves that the query stored an empty string and did not merely leave the
    // variable alone.
    std::u16string text = u"unset";
    EXPECT_TRUE(parser.stringValueForXQuery(u"/event/eventCode", text));
    EXPECT_EQ(text, u"");
    EXPECT_TRUE(parser.nodeExistsXQuery(u"/event/eventParamData"));
    EXPECT_FALSE(parser.nodeExistsXQuery(u"//eventParam"));
}

TEST(AnalyticsEventTest, SearchParametersKeepTheirOrderNamesAndEscapedTexts) {
    AnalyticsEvent event;
    event.eventCode = u"ZHDC_PELLAR_SEARCH";
    // Null is refused and adds no parameter, whereas the empty string below is a valid search text
    // and does add one.
    EXPECT_FALSE(event.addSearchQueryParam(nullptr));
    EXPECT_TRUE(event.params.empty());
    EXPECT_TRUE(event.addSearchQueryParam(u"cats & <dogs>"));
    EXPECT_TRUE(event.addSearchQueryParam(u""));
    EXPECT_TRUE(event.addSearchQueryParam(u"third"));
    ASSERT_EQ(event.params.size(), 3u);

    const std::u16string payload = payloadOf(event);
    // The raw text must not contain the search words as a tag. That they are escaped and not
    // dropped shows below, where the parser gives back "cats & <dogs>".
    EXPECT_EQ(payload.find(u"<dogs>"), std::u16string::npos);
    XMLParser parser;
    ASSERT_TRUE(parser.initWithXMLString(payload));
    std::int32_t count = 0;
    const XmlNodeList params = parser.getNodeListForXQuery(u"/event/eventParamData/eventParam", &count);
    ASSERT_EQ(count, 3);
    const char16_t *values[] = {u"cats & <dogs>", u"", u"third"};
    for (std::int32_t i = 0; i < count; ++i) {
        const XmlElement param = parser.getNodeAtIndexFromNodeList(params, i);
        const StringMap attributes = parser.getAttrsMapOfNode(param);
        // All three parameters have the same name, so they can be told apart only by position and
        // content.
        EXPECT_EQ(attributes, (StringMap{{u"name", u"ZHDC_PELLAR_SEARCH_PVALUE"}}));
        const StringMap content = parser.getMapFromNode(param);
        const auto text = content.find(u"#text");
        // An element without text may have no #text entry in its map; that counts as an empty
        // string, which is what the second parameter needs.
        EXPECT_EQ(text != content.end() ? text->second : std::u16string(), values[i]);
    }
    // the empty search text gives an element with no content at all
    std::int32_t emptyChildren = -1;
    // Index 1 is the parameter with the empty text. The count starts at -1, so a 0 must have been
    // written by this call.
    parser.getChildNodeList(parser.getNodeAtIndexFromNodeList(params, 1), &emptyChildren);
    EXPECT_EQ(emptyChildren, 0);
}

}  // namespace
}  // namespace pellar
