#include "xml/posix/DocumentState.h"

#include <utility>

#include "xml/posix/ElementPath.h"
#include "xml/posix/LibxmlText.h"
#include "xml/posix/QuietErrors.h"
#include "xml/posix/SelectionNodeList.h"
#include "xml/posix/XPathEvaluator.h"

namespace pellar::xmlservice {

DocumentState::DocumentState(XmlDocPointer document) : doc(document.release()) {}

DocumentState::~DocumentState() {
    // Only the roots of detached subtrees are freed; their descendants go with them.
    // The roots are found first, as freeing one frees nodes that later entries name.
    std::vector<xmlNode *> roots;
    for (xmlNode *node : detached) {
        if (node->parent == nullptr) {
            roots.push_back(node);
        }
    }
    for (xmlNode *root : roots) {
        xmlFreeNode(root);
    }
    xmlFreeDoc(doc);
}

void DocumentState::keepDetached(xmlNode *node) { detached.push_back(node); }

std::shared_ptr<NodeList> DocumentState::select(const std::u16string &query) {
    const std::string text = toServiceText(query);
    const QuietErrors quiet;
    std::vector<xmlNode *> nodes;
    ElementPath path;
    if (ElementPath::parse(text, path)) {
        path.select(*doc, nodes);
        return std::make_shared<SelectionNodeList>(shared_from_this(), std::move(nodes));
    }
    XPathEvaluator::Result result = XPathEvaluator::shared().selectNodes(doc, text);
    if (const xmlNodeSet *set = result->nodesetval; set != nullptr && set->nodeNr > 0) {
        nodes.assign(set->nodeTab, set->nodeTab + set->nodeNr);
    }
    return std::make_shared<SelectionNodeList>(shared_from_this(), std::move(nodes), std::move(result));
}

}  // namespace pellar::xmlservice
