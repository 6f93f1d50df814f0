#pragma once

#include <cstdint>
#include <memory>
#include <msxml2.h>
#include <windows.h>

#include "xml/DocumentService.h"
#include "xml/windows/ComPtr.h"

namespace pellar::xmlservice {

// The attribute collection of an element, held by its IXMLDOMNamedNodeMap.
class ComAttributeMap final : public AttributeMap {
public:
    explicit ComAttributeMap(ComPtr<IXMLDOMNamedNodeMap> map);

    // Null for a null interface pointer (a node without attribute collection).
    static std::shared_ptr<AttributeMap> wrap(ComPtr<IXMLDOMNamedNodeMap> map);

    bool length(std::int32_t &out) override;
    std::shared_ptr<Node> item(std::int32_t index) override;

private:
    ComPtr<IXMLDOMNamedNodeMap> map;
};

}  // namespace pellar::xmlservice
