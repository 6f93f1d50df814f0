#include "xml/windows/ComNodeList.h"

#include <utility>

#include "xml/windows/ComNode.h"
#include "xml/windows/ComStatus.h"

namespace pellar::xmlservice {

ComNodeList::ComNodeList(ComPtr<IXMLDOMNodeList> comList) : list(std::move(comList)) {}

std::shared_ptr<NodeList> ComNodeList::wrap(ComPtr<IXMLDOMNodeList> comList) {
    if (!comList) {
        return nullptr;
    }
    return std::make_shared<ComNodeList>(std::move(comList));
}

// Failures of the two list calls are not faults: the length or the item stays 0 or
// empty, as the callers expect. Only running out of memory is passed on.
std::int32_t ComNodeList::length() {
    LONG count = 0;
    if (failed(list->get_length(&count))) {
        return 0;
    }
    return static_cast<std::int32_t>(count);
}

std::shared_ptr<Node> ComNodeList::item(std::int32_t index) {
    ComPtr<IXMLDOMNode> node;
    if (failed(list->get_item(static_cast<LONG>(index), node.put()))) {
        return nullptr;
    }
    return ComNode::wrap(std::move(node));
}

}  // namespace pellar::xmlservice
