/*
 * Presents a LibxmlNodeList as an element's attribute collection: length and item pass straight to
 * the shared list, so its bounds and order apply.
 */
#include "xml/posix/LibxmlAttributeMap.h"

#include <utility>

#include "xml/posix/LibxmlNodeList.h"

namespace pellar::xmlservice {

LibxmlAttributeMap::LibxmlAttributeMap(std::shared_ptr<LibxmlNodeList> list) : attributes(std::move(list)) {}

bool LibxmlAttributeMap::length(std::int32_t &out) {
    out = attributes->length();
    return true;
}

std::shared_ptr<Node> LibxmlAttributeMap::item(std::int32_t index) { return attributes->item(index); }

}  // namespace pellar::xmlservice
