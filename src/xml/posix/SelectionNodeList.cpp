/*
 * Serves selected nodes by index from raw pointers, which the list does not free itself. The state
 * goes on to each LibxmlNode, and the result is held for as long as the list may read its nodes.
 */
#include "xml/posix/SelectionNodeList.h"

#include <utility>

#include "xml/posix/DocumentState.h"
#include "xml/posix/LibxmlNode.h"
#include "xml/posix/LibxmlText.h"
#include "xml/posix/NamespaceNode.h"

namespace pellar::xmlservice {

SelectionNodeList::SelectionNodeList(std::shared_ptr<DocumentState> documentState, std::vector<xmlNode *> nodes,
                                     XPathEvaluator::Result selection)
    : state(std::move(documentState)), selected(std::move(nodes)), result(std::move(selection)) {}

std::int32_t SelectionNodeList::length() {
    // A node set holds at most INT_MAX nodes, as does a document within the node limit.
    return static_cast<std::int32_t>(selected.size());
}

std::shared_ptr<Node> SelectionNodeList::item(std::int32_t index) {
    if (index < 0 || index >= length()) {
        return nullptr;
    }
    xmlNode *node = selected[static_cast<std::size_t>(index)];
    // xmlNs keeps its type at the same offset as xmlNode, so the type can be read before it is
    // known which of the two this is.
    if (node->type == XML_NAMESPACE_DECL) {
        const auto &declaration = *reinterpret_cast<const xmlNs *>(node);
        std::u16string name;
        appendDeclarationName(declaration, name);
        return std::make_shared<NamespaceNode>(std::move(name), namespaceUri(declaration));
    }
    return std::make_shared<LibxmlNode>(state, node);
}

bool SelectionNodeList::comparesItemAttributesInPlace(std::int32_t index) {
    return index >= 0 && index < length() && selected[static_cast<std::size_t>(index)]->type == XML_ELEMENT_NODE;
}

// Does no checks of its own: call it only for an index that comparesItemAttributesInPlace
// accepted, which rules out bad indexes and non-element nodes.
bool SelectionNodeList::itemAttributeIs(std::int32_t index, std::u16string_view name, std::u16string_view value) {
    return elementAttributeIs(selected[static_cast<std::size_t>(index)], name, value);
}

}  // namespace pellar::xmlservice
