#pragma once

#include <memory>
#include <vector>

#include "xml/DocumentService.h"
#include "xml/posix/XPathEvaluator.h"

namespace pellar::xmlservice {

class DocumentState;

// The nodes a query selected: a fixed element path's elements, or the nodes of an XPath
// result, which the list keeps (a namespace node of it is a copy that libxml2 keeps
// only as long as the result). The node object for an item is made only when it is
// asked for; a namespace node as a standalone node.
class SelectionNodeList : public NodeList {
public:
    SelectionNodeList(std::shared_ptr<DocumentState> state, std::vector<xmlNode *> nodes,
                      XPathEvaluator::Result selection = nullptr);

    std::int32_t length() override;
    std::shared_ptr<Node> item(std::int32_t index) override;
    bool comparesItemAttributesInPlace(std::int32_t index) override;
    bool itemAttributeIs(std::int32_t index, std::u16string_view name, std::u16string_view value) override;

private:
    std::shared_ptr<DocumentState> state;
    std::vector<xmlNode *> selected;
    XPathEvaluator::Result result;
};

}  // namespace pellar::xmlservice
