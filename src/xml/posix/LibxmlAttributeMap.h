#pragma once

#include <memory>

#include "xml/DocumentService.h"

namespace pellar::xmlservice {

class LibxmlNodeList;

// The attribute collection of an element: its namespace declarations, then its
// attributes, as the DOM lists them.
class LibxmlAttributeMap : public AttributeMap {
public:
    explicit LibxmlAttributeMap(std::shared_ptr<LibxmlNodeList> list);

    bool length(std::int32_t &out) override;
    std::shared_ptr<Node> item(std::int32_t index) override;

private:
    std::shared_ptr<LibxmlNodeList> attributes;
};

}  // namespace pellar::xmlservice
