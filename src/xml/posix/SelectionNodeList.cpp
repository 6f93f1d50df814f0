#include "xml/posix/SelectionNodeList.h"

#include <utility>

#include "xml/posix/DocumentState.h"
#include "xml/posix/LibxmlNode.h"
#include "xml/posix/LibxmlText.h"
#include "xml/posix/NamespaceNode.h"

namespace pellar::xmlservice {

SelectionNodeList::SelectionNodeList(std::shared_ptr<DocumentState> documentState, XPathEvaluator::Result selection)
    : state(std::move(documentState)), result(std::move(selection)) {}

std::int32_t SelectionNodeList::length() {
    const xmlNodeSet *nodes = result->nodesetval;
    return nodes != nullptr && nodes->nodeNr > 0 ? nodes->nodeNr : 0;
}

std::shared_ptr<Node> SelectionNodeList::item(std::int32_t index) {
    if (index < 0 || index >= length()) {
        return nullptr;
    }
    xmlNode *node = result->nodesetval->nodeTab[index];
    if (node->type == XML_NAMESPACE_DECL) {
        const auto &declaration = *reinterpret_cast<const xmlNs *>(node);
        std::u16string name;
        appendDeclarationName(declaration, name);
        return std::make_shared<NamespaceNode>(std::move(name), fromServiceText(declaration.href));
    }
    return std::make_shared<LibxmlNode>(state, node);
}

bool SelectionNodeList::comparesItemAttributesInPlace(std::int32_t index) {
    return index >= 0 && index < length() && result->nodesetval->nodeTab[index]->type == XML_ELEMENT_NODE;
}

bool SelectionNodeList::itemAttributeIs(std::int32_t index, std::u16string_view name, std::u16string_view value) {
    return elementAttributeIs(result->nodesetval->nodeTab[index], name, value);
}

}  // namespace pellar::xmlservice
