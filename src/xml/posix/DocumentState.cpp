#include "xml/posix/DocumentState.h"

#include <algorithm>
#include <functional>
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
    // Every root is known before the first is freed, as freeing one frees nodes that
    // later entries name. The list is sorted and thinned in place, so that nothing here
    // allocates (a destructor that ran out of memory could only end the process): a
    // node detached twice stays once, and one that is back in a tree or below a root
    // is no entry of its own.
    std::sort(detached.begin(), detached.end(), std::less<>());
    const auto unique = std::unique(detached.begin(), detached.end());
    const auto roots =
        std::remove_if(detached.begin(), unique, [](const xmlNode *node) { return node->parent != nullptr; });
    std::for_each(detached.begin(), roots, xmlFreeNode);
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
