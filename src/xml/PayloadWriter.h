#pragma once

#include <string_view>

namespace pellar {

// What a builder of an outbound payload says to write: its elements, their texts and
// attributes, in the order they go out. Each builder describes its payload once to this
// interface; DirectMarkup writes it straight as text and ParserPayloadWriter builds it
// through XMLParser, byte for byte the same where both can (writePayload picks).
//
// Names and texts are read during the call only, except the name given to openElement,
// which has to stay valid until its element is closed (the builders pass literals).
class PayloadWriter {
public:
    virtual ~PayloadWriter() = default;

    // <name>text</name> inside the element opened last, <name/> for an empty text. False
    // when the element could not be added (the writer goes on with the next one).
    virtual bool addElement(std::u16string_view name, std::u16string_view text) = 0;
    // The same with one attribute: <name attributeName="attributeValue">text</name>.
    // False when the element or its attribute could not be added; the attribute is
    // tried only on an element that was added.
    virtual bool addElement(std::u16string_view name, std::u16string_view text, std::u16string_view attributeName,
                            std::u16string_view attributeValue) = 0;
    // An element that holds the elements added until closeElement; false when it could
    // not be added (what goes into it is then left out as well).
    virtual bool openElement(std::u16string_view name) = 0;
    virtual void closeElement() = 0;
};

}  // namespace pellar
