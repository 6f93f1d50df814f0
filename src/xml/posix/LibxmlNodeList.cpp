/*
 * Builds indexed lists over a document's tree and hands out node objects on request. The two
 * factories walk libxml2's linked lists once, so a list is a snapshot: nodes linked in later do
 * not appear in it. Each list shares the document's state, which keeps its raw node pointers
 * valid, and passes that state on to the nodes it makes.
 */
#include "xml/posix/LibxmlNodeList.h"

#include <limits>
#include <utility>

#include "xml/posix/DocumentState.h"
#include "xml/posix/LibxmlNode.h"
#include "xml/posix/LibxmlText.h"
#include "xml/posix/NamespaceNode.h"

namespace pellar::xmlservice {

namespace {

std::shared_ptr<Node> namespaceDeclaration(const xmlNs &declaration) {
    std::u16string name;
    appendDeclarationName(declaration, name);
    return std::make_shared<NamespaceNode>(std::move(name), namespaceUri(declaration));
}

}  // namespace

LibxmlNodeList::LibxmlNodeList(std::shared_ptr<DocumentState> documentState, std::vector<Entry> listEntries)
    : state(std::move(documentState)), entries(std::move(listEntries)) {}

std::shared_ptr<LibxmlNodeList> LibxmlNodeList::childrenOf(const std::shared_ptr<DocumentState> &state, xmlNode *node) {
    std::vector<Entry> entries;
    if (canHaveChildren(node)) {
        for (xmlNode *child = node->children; child != nullptr; child = child->next) {
            entries.push_back({child, nullptr});
        }
    }
    return std::make_shared<LibxmlNodeList>(state, std::move(entries));
}

std::shared_ptr<LibxmlNodeList> LibxmlNodeList::attributesOf(const std::shared_ptr<DocumentState> &state,
                                                             xmlNode *element) {
    std::vector<Entry> entries;
    for (const xmlNs *declaration = element->nsDef; declaration != nullptr; declaration = declaration->next) {
        entries.push_back({nullptr, namespaceDeclaration(*declaration)});
    }
    for (xmlAttr *attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        // libxml2 lays out xmlAttr with the same leading fields as xmlNode, so an attribute can
        // travel as a node pointer.
        entries.push_back({reinterpret_cast<xmlNode *>(attribute), nullptr});
    }
    return std::make_shared<LibxmlNodeList>(state, std::move(entries));
}

std::int32_t LibxmlNodeList::length() {
    // A count beyond the 32-bit range is capped, not wrapped to a negative number; item uses the
    // same bound.
    constexpr std::size_t maxLength = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(entries.size() < maxLength ? entries.size() : maxLength);
}

std::shared_ptr<Node> LibxmlNodeList::item(std::int32_t index) {
    if (index < 0 || index >= length()) {
        return nullptr;
    }
    const Entry &entry = entries[static_cast<std::size_t>(index)];
    // A namespace declaration has a null tree pointer, so its ready-made object must be returned
    // before entry.node is used.
    if (entry.standalone != nullptr) {
        return entry.standalone;
    }
    return std::make_shared<LibxmlNode>(state, entry.node);
}

}  // namespace pellar::xmlservice
