/*
 * Keeps a stack of open elements beside the parser's document: the last entry is the parent of
 * whatever is added next.
 */
#include "xml/ParserPayloadWriter.h"

#include <utility>

namespace pellar {

ParserPayloadWriter::ParserPayloadWriter(std::u16string_view rootName, WithoutDocument rule) {
    std::u16string skeleton = u"<";
    skeleton += rootName;
    skeleton += u"/>";
    // Returning here leaves the stack empty, and the add methods call open.back(), which needs an
    // entry.
    if (!parser.initWithXMLString(skeleton) && rule == WithoutDocument::giveUp) {
        return;
    }
    XmlElement root;
    parser.getRootNode(root);
    open.push_back(std::move(root));
}

bool ParserPayloadWriter::addElement(std::u16string_view name, std::u16string_view text) {
    return parser.addChildToNode(std::u16string(name), std::u16string(text), open.back());
}

bool ParserPayloadWriter::addElement(std::u16string_view name, std::u16string_view text,
                                     std::u16string_view attributeName, std::u16string_view attributeValue) {
    XmlElement element;
    // The attribute is tried only once the element was added; if it fails, the result is false but
    // nothing here removes the element.
    return parser.addChildToNode(std::u16string(name), std::u16string(text), open.back(), element) &&
           parser.addAttributeToNode(element, std::u16string(attributeName), std::u16string(attributeValue));
}

bool ParserPayloadWriter::openElement(std::u16string_view name) {
    XmlElement element;
    const bool added = parser.addChildToNode(std::u16string(name), u"", open.back(), element);
    // Pushed even when refused, so that the matching closeElement pops this entry and not its
    // parent.
    open.push_back(std::move(element));
    return added;
}

void ParserPayloadWriter::closeElement() {
    // The root stays: it is closed by the serialisation.
    if (open.size() > 1) {
        open.pop_back();
    }
}

bool ParserPayloadWriter::serialise(std::u16string &output) { return parser.getXMLString(output); }

}  // namespace pellar
