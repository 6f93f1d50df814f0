#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "xml/PayloadWriter.h"
#include "xml/XMLParser.h"
#include "xml/XmlHandles.h"

namespace pellar {

// What a payload's build does when the XML layer cannot give it a document to build in
// (the skeleton does not parse, which only a failing document service makes happen).
enum class WithoutDocument {
    // Nothing more is done: no further call, no further line.
    giveUp,
    // Every element is still asked for, each refused with the layer's level-20 line, and
    // the serialisation fails as well: the lines a host has always seen then.
    buildAnyway,
};

// Builds a payload through XMLParser: the one-element skeleton "<rootName/>" parsed,
// each element appended with addChildToNode and each attribute set with
// addAttributeToNode, serialised with getXMLString. Every refusal and fault of the
// layer is its own, with its log line: an element the layer refuses is left out and the
// build goes on. The payload of every platform whose service does not write as
// DirectMarkup does, and of every text DirectMarkup cannot write.
class ParserPayloadWriter final : public PayloadWriter {
public:
    ParserPayloadWriter(std::u16string_view rootName, WithoutDocument rule);
    ~ParserPayloadWriter() override = default;

    // False when the skeleton did not parse and the rule is giveUp: nothing is to be
    // asked of the writer then.
    [[nodiscard]] bool usable() const { return !open.empty(); }
    // The whole document's markup into output once the payload is described; false
    // (output untouched) when it does not serialise.
    bool serialise(std::u16string &output);

    // addChildToNode in its form without the new element, whose fault lines hosts have
    // always seen for a text element.
    bool addElement(std::u16string_view name, std::u16string_view text) override;
    // addChildToNode in its form with the new element, then addAttributeToNode.
    bool addElement(std::u16string_view name, std::u16string_view text, std::u16string_view attributeName,
                    std::u16string_view attributeValue) override;
    // addChildToNode with an empty text, in its form with the new element.
    bool openElement(std::u16string_view name) override;
    void closeElement() override;

private:
    XMLParser parser;
    // The elements that take the next ones, the root first; an element the layer
    // refused stays in its place as an empty handle, so that its content is refused too.
    std::vector<XmlElement> open;
};

}  // namespace pellar
