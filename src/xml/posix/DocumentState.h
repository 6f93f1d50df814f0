#pragma once

#include <libxml/tree.h>
#include <memory>
#include <string>
#include <vector>

#include "xml/posix/DocumentParser.h"

namespace pellar::xmlservice {

class NodeList;

// One libxml2 document and the nodes that are not (or no longer) in its tree; its
// queries run on the layer's shared XPathEvaluator. Every node object holds this
// state, so the document lives as long as any handle to one of its nodes. Nodes are
// never freed while the state lives: removed content is only detached, which keeps
// every node pointer of a handle valid.
class DocumentState : public std::enable_shared_from_this<DocumentState> {
public:
    explicit DocumentState(XmlDocPointer document);
    ~DocumentState();
    DocumentState(const DocumentState &) = delete;
    DocumentState &operator=(const DocumentState &) = delete;
    DocumentState(DocumentState &&) = delete;
    DocumentState &operator=(DocumentState &&) = delete;

    xmlDoc *document() const { return doc; }
    xmlNode *documentNode() const { return reinterpret_cast<xmlNode *>(doc); }

    // The nodes the XPath 1.0 query selects from the document, in document order (a
    // fixed element path matching names as written: ElementPath).
    // Raises with libxml2's error code when the query is rejected or its result is not
    // a node set.
    std::shared_ptr<NodeList> select(const std::u16string &query);

    // Takes care of a node outside the tree (a new element, removed content): it is
    // freed with the document unless it has entered the tree by then.
    void keepDetached(xmlNode *node);

private:
    xmlDoc *doc;
    std::vector<xmlNode *> detached;
};

}  // namespace pellar::xmlservice
