/*
 * Answers the Node interface from two strings set at construction, the declaration's name and its
 * URI, so an object needs no libxml2 structure to stay alive. Reads return copies of those
 * strings, child queries find nothing, and the calls that would change the node throw.
 */
#include "xml/posix/NamespaceNode.h"

#include <utility>

#include "xml/posix/MarkupWriter.h"

namespace pellar::xmlservice {

namespace {

class EmptyNodeList : public NodeList {
public:
    std::int32_t length() override { return 0; }
    std::shared_ptr<Node> item(std::int32_t) override { return nullptr; }
};

}  // namespace

NamespaceNode::NamespaceNode(std::u16string declarationName, std::u16string namespaceUri)
    : name(std::move(declarationName)), uri(std::move(namespaceUri)) {}

std::u16string NamespaceNode::text() { return uri; }
std::u16string NamespaceNode::nodeName() { return name; }
std::u16string NamespaceNode::nodeValue() { return uri; }
bool NamespaceNode::hasChildNodes() { return false; }
std::shared_ptr<NodeList> NamespaceNode::childNodes() { return std::make_shared<EmptyNodeList>(); }
std::shared_ptr<Node> NamespaceNode::firstChild() { return nullptr; }

bool NamespaceNode::attributes(std::shared_ptr<AttributeMap> &out) {
    // Success with a null map: the question is answered, and the answer is that there are no
    // attributes.
    out = nullptr;
    return true;
}

bool NamespaceNode::isElement() { return false; }

// A namespace node is read-only.
void NamespaceNode::putText(const std::u16string &) { throw XmlServiceFault{statusFailed}; }
void NamespaceNode::appendChild(Node &) { throw XmlServiceFault{statusFailed}; }
void NamespaceNode::setAttribute(const std::u16string &, const std::u16string &) {
    throw XmlServiceFault{statusNoInterface};
}

bool NamespaceNode::xml(std::u16string &output) {
    // appendAttributeMarkup only appends, so earlier contents are dropped here first.
    output.clear();
    appendAttributeMarkup(name, uri, output);
    return true;
}

}  // namespace pellar::xmlservice
