#pragma once

#include <memory>

#include "xml/DocumentService.h"
#include "xml/posix/XPathEvaluator.h"

namespace pellar::xmlservice {

class DocumentState;

// The nodes a query selected, read from the query's own result, which the list keeps:
// a large selection is not copied into a list of its own. The node object for an item
// is made only when it is asked for; a namespace node of the selection (a copy that
// libxml2 keeps only as long as the result) as a standalone node.
class SelectionNodeList : public NodeList {
public:
    SelectionNodeList(std::shared_ptr<DocumentState> state, XPathEvaluator::Result selection);

    std::int32_t length() override;
    std::shared_ptr<Node> item(std::int32_t index) override;
    bool comparesItemAttributesInPlace(std::int32_t index) override;
    bool itemAttributeIs(std::int32_t index, std::u16string_view name, std::u16string_view value) override;

private:
    std::shared_ptr<DocumentState> state;
    XPathEvaluator::Result result;
};

}  // namespace pellar::xmlservice
