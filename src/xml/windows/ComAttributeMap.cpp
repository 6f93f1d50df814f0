/*
 * Presents an MSXML attribute map as an AttributeMap. wrap turns a null map into a null pointer,
 * so objects made through it can use map unchecked.
 */
#include "xml/windows/ComAttributeMap.h"

#include <utility>

#include "xml/windows/ComNode.h"
#include "xml/windows/ComStatus.h"

namespace pellar::xmlservice {

ComAttributeMap::ComAttributeMap(ComPtr<IXMLDOMNamedNodeMap> comMap) : map(std::move(comMap)) {}

std::shared_ptr<AttributeMap> ComAttributeMap::wrap(ComPtr<IXMLDOMNamedNodeMap> comMap) {
    if (!comMap) {
        return nullptr;
    }
    return std::make_shared<ComAttributeMap>(std::move(comMap));
}

bool ComAttributeMap::length(std::int32_t &out) {
    LONG count = 0;
    // A failure is returned as false with out untouched, whereas item raises on one.
    if (failed(map->get_length(&count))) {
        return false;
    }
    out = static_cast<std::int32_t>(count);
    return true;
}

std::shared_ptr<Node> ComAttributeMap::item(std::int32_t index) {
    ComPtr<IXMLDOMNode> attribute;
    raiseIfFailed(map->get_item(static_cast<LONG>(index), attribute.put()));
    return ComNode::wrap(std::move(attribute));
}

}  // namespace pellar::xmlservice
