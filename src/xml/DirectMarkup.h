#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "xml/PayloadWriter.h"

namespace pellar {

// Writes an outbound payload's markup straight as escaped text: byte for byte what
// building the same elements through XMLParser (a one-element skeleton, addChildToNode,
// addAttributeToNode) and serialising them with getXMLString gives, without a document,
// its nodes or a parse of the skeleton.
//
// Only what the document service takes and writes back unchanged goes this way: names
// of ASCII letters, digits, '_', '-' and '.', and texts without a NUL, an unpaired
// surrogate or a character that XML does not allow. Anything else, and every payload
// on a platform whose service serialises otherwise, makes finish() false, and the
// payload is built through ParserPayloadWriter instead (writePayload does both), with
// the XML layer's checks, refusals and log lines.
//
// Each call of the writer interface answers whether the markup is still being written:
// false from the first text or name it cannot write, and from every call after it.
class DirectMarkup final : public PayloadWriter {
public:
    // The root element, as the skeleton "<rootName/>" would give it.
    explicit DirectMarkup(std::u16string_view rootName);
    ~DirectMarkup() override = default;

    bool addElement(std::u16string_view name, std::u16string_view text) override;
    bool addElement(std::u16string_view name, std::u16string_view text, std::u16string_view attributeName,
                    std::u16string_view attributeValue) override;
    bool openElement(std::u16string_view name) override;
    void closeElement() override;

    // The payload with every element closed; false (output untouched) when it has to be
    // built through XMLParser.
    bool finish(std::u16string &output);

    // Whether payloads are written this way at all: on where the document service writes
    // exactly this markup. The comparison of the two writers turns it off to build the
    // same payloads through XMLParser.
    static bool enabled();
    static void setEnabled(bool on);

private:
    void startTag(std::u16string_view name);
    // The rest of a text element after its start tag's name and attributes.
    void endElement(std::u16string_view name, std::u16string_view text);
    void endOpenStartTag();
    void appendName(std::u16string_view name);
    template <bool inAttribute>
    void appendEscaped(std::u16string_view text);

    std::u16string markup;
    // The names of the open elements, the root first; the payloads nest a few deep.
    std::array<std::u16string_view, 6> open{};
    std::size_t depth = 0;
    // The start tag of the element opened last still waits for its '>' or "/>".
    bool startTagOpen = false;
    bool writable;
};

}  // namespace pellar
