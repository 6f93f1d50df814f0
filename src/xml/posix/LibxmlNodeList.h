#pragma once

#include <libxml/tree.h>
#include <memory>
#include <vector>

#include "xml/DocumentService.h"

namespace pellar::xmlservice {

class DocumentState;

// A fixed, indexed list of nodes of one document: a node's children or an element's
// attributes (a query's selection is a SelectionNodeList). Taking an item is constant
// time, and the node object for an item is made only when it is asked for.
class LibxmlNodeList : public NodeList {
public:
    // A node of the tree, or a node that libxml2 does not keep in the tree (a namespace
    // declaration among attributes), held as a standalone copy.
    struct Entry {
        xmlNode *node = nullptr;
        std::shared_ptr<Node> standalone;
    };

    LibxmlNodeList(std::shared_ptr<DocumentState> state, std::vector<Entry> entries);

    // The children of node in document order; empty for a node that cannot have any.
    static std::shared_ptr<LibxmlNodeList> childrenOf(const std::shared_ptr<DocumentState> &state, xmlNode *node);
    // The namespace declarations of element (as attributes named "xmlns" or
    // "xmlns:prefix"), then its attributes.
    static std::shared_ptr<LibxmlNodeList> attributesOf(const std::shared_ptr<DocumentState> &state, xmlNode *element);

    std::int32_t length() override;
    std::shared_ptr<Node> item(std::int32_t index) override;

private:
    std::shared_ptr<DocumentState> state;
    std::vector<Entry> entries;
};

}  // namespace pellar::xmlservice
