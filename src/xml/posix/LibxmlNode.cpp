#include "xml/posix/LibxmlNode.h"

#include <climits>
#include <new>
#include <utility>

#include "xml/posix/DocumentState.h"
#include "xml/posix/LibxmlAttributeMap.h"
#include "xml/posix/LibxmlNodeList.h"
#include "xml/posix/LibxmlText.h"
#include "xml/posix/MarkupWriter.h"
#include "xml/posix/QuietErrors.h"

namespace pellar::xmlservice {

namespace {

bool isNamed(const xmlNode *node, const std::u16string &name) {
    std::u16string qualified;
    appendQualifiedName(node, qualified);
    return qualified == name;
}

// True when node is ancestor or the same node: appending ancestor under node would
// make a cycle.
bool isSelfOrAncestor(const xmlNode *ancestor, const xmlNode *node) {
    for (; node != nullptr; node = node->parent) {
        if (node == ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

LibxmlNode::LibxmlNode(std::shared_ptr<DocumentState> documentState, xmlNode *treeNode)
    : state(std::move(documentState)), node(treeNode) {}

std::u16string LibxmlNode::text() {
    std::u16string text;
    appendTextContent(node, text);
    return text;
}

std::u16string LibxmlNode::nodeName() {
    switch (node->type) {
        case XML_ELEMENT_NODE:
        case XML_ATTRIBUTE_NODE: {
            std::u16string name;
            appendQualifiedName(node, name);
            return name;
        }
        case XML_TEXT_NODE:
            return u"#text";
        case XML_CDATA_SECTION_NODE:
            return u"#cdata-section";
        case XML_COMMENT_NODE:
            return u"#comment";
        case XML_DOCUMENT_NODE:
            return u"#document";
        default:
            return fromServiceText(node->name);  // processing instruction target, doctype name
    }
}

std::u16string LibxmlNode::nodeValue() {
    switch (node->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_COMMENT_NODE:
        case XML_PI_NODE:
            return fromServiceText(node->content);
        case XML_ATTRIBUTE_NODE:
            return text();
        default:
            return {};
    }
}

bool LibxmlNode::hasChildNodes() { return canHaveChildren(node) && node->children != nullptr; }

std::shared_ptr<NodeList> LibxmlNode::childNodes() { return LibxmlNodeList::childrenOf(state, node); }

std::shared_ptr<Node> LibxmlNode::firstChild() {
    if (!hasChildNodes()) {
        return nullptr;
    }
    return std::make_shared<LibxmlNode>(state, node->children);
}

bool LibxmlNode::attributes(std::shared_ptr<AttributeMap> &out) {
    out = nullptr;
    if (node->type == XML_ELEMENT_NODE) {
        out = std::make_shared<LibxmlAttributeMap>(LibxmlNodeList::attributesOf(state, node));
    }
    return true;
}

// What attributes() and its items give, without an object per attribute: namespace
// declarations first ("xmlns" or "xmlns:prefix" to the namespace URI), then the
// attributes (qualified name to text content). Only elements have a collection; for any
// other node the caller goes the long way, which reports the missing collection.
bool LibxmlNode::addAttributesTo(std::map<std::u16string, std::u16string> &map) {
    if (node->type != XML_ELEMENT_NODE) {
        return false;
    }
    for (const xmlNs *declaration = node->nsDef; declaration != nullptr; declaration = declaration->next) {
        std::u16string name;
        appendDeclarationName(*declaration, name);
        map.try_emplace(std::move(name), namespaceUri(*declaration));
    }
    for (xmlAttr *attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
        const auto *attributeNode = reinterpret_cast<const xmlNode *>(attribute);
        std::u16string name;
        appendQualifiedName(attributeNode, name);
        std::u16string value;
        appendTextContent(attributeNode, value);
        map.try_emplace(std::move(name), std::move(value));
    }
    return true;
}

bool LibxmlNode::comparesAttributesInPlace() { return node->type == XML_ELEMENT_NODE; }

bool LibxmlNode::attributeIs(std::u16string_view name, std::u16string_view value) {
    return elementAttributeIs(node, name, value);
}

bool LibxmlNode::isElement() { return node->type == XML_ELEMENT_NODE; }

void LibxmlNode::detachChildren(xmlNode *parent) {
    while (parent->children != nullptr) {
        xmlNode *child = parent->children;
        xmlUnlinkNode(child);
        state->keepDetached(child);
    }
}

// A text node made from the raw text: libxml2's content setters would read "&name;"
// in it as an entity reference.
xmlNode *LibxmlNode::newText(const std::string &text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        throw XmlServiceFault{statusInvalidArgument};
    }
    const QuietErrors quiet;
    xmlNode *textNode = xmlNewDocTextLen(state->document(), asXmlChars(text), static_cast<int>(text.size()));
    // libxml2 does not check the copy of the text it makes.
    if (textNode != nullptr && textNode->content == nullptr) {
        xmlFreeNode(textNode);
        textNode = nullptr;
    }
    if (textNode == nullptr) {
        throw std::bad_alloc();
    }
    return textNode;
}

void LibxmlNode::putText(const std::u16string &text) {
    if (node->type != XML_ELEMENT_NODE) {
        throw XmlServiceFault{statusFailed};
    }
    const std::string content = toServiceText(text);
    detachChildren(node);
    if (!content.empty()) {
        xmlAddChild(node, newText(content));
    }
}

void LibxmlNode::appendChild(Node &child) {
    auto *newChild = dynamic_cast<LibxmlNode *>(&child);
    // Only an element of the same document that is not in a tree yet can be appended,
    // and only to an element (or to a document that has no root element).
    if (newChild == nullptr || newChild->state != state || newChild->node->type != XML_ELEMENT_NODE ||
        newChild->node->parent != nullptr || isSelfOrAncestor(newChild->node, node)) {
        throw XmlServiceFault{statusFailed};
    }
    const bool documentWithoutRoot =
        node->type == XML_DOCUMENT_NODE && xmlDocGetRootElement(state->document()) == nullptr;
    if (node->type != XML_ELEMENT_NODE && !documentWithoutRoot) {
        throw XmlServiceFault{statusFailed};
    }
    if (xmlAddChild(node, newChild->node) == nullptr) {
        throw XmlServiceFault{statusFailed};
    }
}

void LibxmlNode::setAttribute(const std::u16string &name, const std::u16string &value) {
    if (node->type != XML_ELEMENT_NODE) {
        throw XmlServiceFault{statusNoInterface};
    }
    const std::string attributeName = toServiceText(name);
    const std::string content = toServiceText(value);
    if (!isXmlName(attributeName)) {
        throw XmlServiceFault{statusFailed};
    }
    const std::u16string qualifiedName = fromServiceText(asXmlChars(attributeName));
    xmlAttr *attribute = node->properties;
    while (attribute != nullptr && !isNamed(reinterpret_cast<xmlNode *>(attribute), qualifiedName)) {
        attribute = attribute->next;
    }
    if (attribute == nullptr) {
        const QuietErrors quiet;
        attribute = xmlNewProp(node, asXmlChars(attributeName), nullptr);
        // libxml2 does not check the copy of the name it makes.
        if (attribute != nullptr && attribute->name == nullptr) {
            xmlRemoveProp(attribute);
            attribute = nullptr;
        }
        if (attribute == nullptr) {
            throw std::bad_alloc();
        }
    } else {
        detachChildren(reinterpret_cast<xmlNode *>(attribute));
    }
    if (!content.empty()) {
        xmlAddChild(reinterpret_cast<xmlNode *>(attribute), newText(content));
    }
}

bool LibxmlNode::xml(std::u16string &output) {
    output.clear();
    appendMarkup(node, output);
    return true;
}

}  // namespace pellar::xmlservice
