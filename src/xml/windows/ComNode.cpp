#include "xml/windows/ComNode.h"

#include <new>
#include <string_view>
#include <utility>

#include "platform/TextCodec.h"
#include "xml/windows/Bstr.h"
#include "xml/windows/ComAttributeMap.h"
#include "xml/windows/ComIdentifiers.h"
#include "xml/windows/ComNodeList.h"
#include "xml/windows/ComStatus.h"
#include "xml/windows/StartTagAttribute.h"
#include "xml/windows/Variant.h"
#include "xml/windows/XmlTextRules.h"

namespace pellar::xmlservice {

ComNode::ComNode(ComPtr<IXMLDOMNode> comNode) : node(std::move(comNode)) {}

std::shared_ptr<Node> ComNode::wrap(ComPtr<IXMLDOMNode> comNode) {
    if (!comNode) {
        return nullptr;
    }
    return std::make_shared<ComNode>(std::move(comNode));
}

std::u16string ComNode::text() {
    Bstr text;
    raiseIfFailed(node->get_text(text.put()));
    return text.text();
}

std::u16string ComNode::nodeName() {
    Bstr name;
    raiseIfFailed(node->get_nodeName(name.put()));
    return name.text();
}

std::u16string ComNode::nodeValue() {
    Variant value;
    raiseIfFailed(node->get_nodeValue(value.put()));
    return value.toText();
}

bool ComNode::hasChildNodes() {
    VARIANT_BOOL has = VARIANT_FALSE;
    raiseIfFailed(node->hasChildNodes(&has));
    return has == VARIANT_TRUE;
}

std::shared_ptr<NodeList> ComNode::childNodes() {
    ComPtr<IXMLDOMNodeList> children;
    if (failed(node->get_childNodes(children.put()))) {
        return nullptr;
    }
    return ComNodeList::wrap(std::move(children));
}

std::shared_ptr<Node> ComNode::firstChild() {
    ComPtr<IXMLDOMNode> child;
    if (failed(node->get_firstChild(child.put()))) {
        return nullptr;
    }
    return wrap(std::move(child));
}

bool ComNode::attributes(std::shared_ptr<AttributeMap> &out) {
    ComPtr<IXMLDOMNamedNodeMap> map;
    if (failed(node->get_attributes(map.put()))) {
        return false;
    }
    out = ComAttributeMap::wrap(std::move(map));
    return true;
}

// The collection read item by item, as the caller's walk would read it, with one
// difference: a service may list an element's default namespace declaration ("xmlns")
// in the collection and then fail to give out its item, with E_OUTOFMEMORY although
// memory is plenty. The declaration's value is then read from the element's serialised
// start tag. Only so when the element declares a default namespace that no other item
// of the collection names: as every name in a collection is unique, the item that
// failed is that declaration. Any other failure is what it says.
bool ComNode::addAttributesTo(std::map<std::u16string, std::u16string> &map) {
    ComPtr<IXMLDOMNamedNodeMap> collection;
    LONG length = 0;
    if (failed(node->get_attributes(collection.put())) || !collection || failed(collection->get_length(&length))) {
        return false;  // the caller's walk reports these as it always has
    }
    bool defaultNamespaceNamed = false;
    bool defaultNamespaceReadByName = false;
    for (LONG index = 0; index < length; ++index) {
        ComPtr<IXMLDOMNode> attribute;
        const HRESULT status = collection->get_item(index, attribute.put());
        std::u16string value;
        if (status == E_OUTOFMEMORY && !defaultNamespaceNamed && !defaultNamespaceReadByName &&
            declaredDefaultNamespace(value)) {
            map.try_emplace(u"xmlns", std::move(value));
            defaultNamespaceReadByName = true;
            continue;
        }
        raiseIfFailed(status);
        if (!attribute) {
            raiseMissingHandle();
        }
        ComNode item(std::move(attribute));
        std::u16string name = item.nodeName();
        if (name == u"xmlns") {
            if (defaultNamespaceReadByName) {
                throw std::bad_alloc();  // the failed item was another one: memory did run out
            }
            defaultNamespaceNamed = true;
        }
        map.try_emplace(std::move(name), item.nodeValue());
    }
    return true;
}

// The value of the element's "xmlns" attribute, read from the start tag of its shallow
// copy as the service serialises it (the service that cannot give out the item cannot
// give it by name either); false when the start tag has none.
bool ComNode::declaredDefaultNamespace(std::u16string &value) {
    ComPtr<IXMLDOMNode> copy;
    Bstr markup;
    if (failed(node->cloneNode(VARIANT_FALSE, copy.put())) || !copy || failed(copy->get_xml(markup.put()))) {
        return false;
    }
    return startTagAttribute(markup.text(), u"xmlns", value);
}

bool ComNode::isElement() {
    ComPtr<IXMLDOMElement> element;
    const HRESULT status = node.queryInterface(elementInterfaceId, element);
    if (status == E_NOINTERFACE) {
        return false;
    }
    raiseIfFailed(status);
    return static_cast<bool>(element);
}

void ComNode::putText(const std::u16string &text) {
    if (!isWellFormedUtf16(text)) {
        throw XmlServiceFault{statusInvalidArgument};
    }
    const Variant value = Variant::fromText(text);
    raiseIfFailed(node->put_nodeTypedValue(value.get()));
    // Some builds of the service read the typed value of an untyped element as markup:
    // an "&" in it starts an entity reference, and the text is lost or decoded. The
    // content must be the text exactly as given, character data; where it is not, the
    // element's text is set plainly instead (for an untyped element both calls mean the
    // same, so a faithful service never gets here).
    const std::u16string_view given = upToFirstNul(text);  // what the service was given
    if (!given.empty() && contentText() != given) {
        raiseIfFailed(node->put_text(Bstr(text).get()));
    }
}

// The data of the node's first child, the text node that putText created; empty when
// there is none or it cannot be read.
std::u16string ComNode::contentText() {
    ComPtr<IXMLDOMNode> child;
    if (failed(node->get_firstChild(child.put())) || !child) {
        return {};
    }
    Variant value;
    if (failed(child->get_nodeValue(value.put())) || value.get().vt != VT_BSTR) {
        return {};
    }
    return value.toText();
}

void ComNode::appendChild(Node &child) {
    auto *comChild = dynamic_cast<ComNode *>(&child);
    if (comChild == nullptr) {
        throw XmlServiceFault{statusInvalidArgument};
    }
    ComPtr<IXMLDOMNode> appended;
    raiseIfFailed(node->appendChild(comChild->get(), appended.put()));
}

void ComNode::setAttribute(const std::u16string &name, const std::u16string &value) {
    if (!isXmlName(name)) {
        throw XmlServiceFault{statusFailed};
    }
    if (!isWellFormedUtf16(value)) {
        throw XmlServiceFault{statusInvalidArgument};
    }
    ComPtr<IXMLDOMElement> element;
    raiseIfFailed(node.queryInterface(elementInterfaceId, element));
    if (!element) {
        raiseMissingHandle();
    }
    const Bstr attributeName(name);
    const Variant attributeValue = Variant::fromText(value);
    if (name.find(u':') != std::u16string::npos) {
        // Some versions of the service add a second attribute of a prefixed name instead
        // of replacing the value of the first; the old one goes first, so there is one.
        raiseIfFailed(element->removeAttribute(attributeName.get()));
    }
    raiseIfFailed(element->setAttribute(attributeName.get(), attributeValue.get()));
}

bool ComNode::xml(std::u16string &output) {
    Bstr markup;
    if (failed(node->get_xml(markup.put()))) {
        return false;
    }
    output = markup.text();
    return true;
}

}  // namespace pellar::xmlservice
