/*
 * Compares one attribute with a text, asking the node, the list item or the map, whichever the
 * constructor filled.
 */
#include "xml/AttributeTexts.h"

#include <utility>

#include "xml/DocumentService.h"

namespace pellar {

AttributeTexts::AttributeTexts(std::shared_ptr<xmlservice::Node> element) : inPlace(std::move(element)) {}

AttributeTexts::AttributeTexts(std::shared_ptr<xmlservice::NodeList> list, std::int32_t index)
    : inList(std::move(list)), listIndex(index) {}

AttributeTexts::AttributeTexts(std::map<std::u16string, std::u16string> attributes) : map(std::move(attributes)) {}

bool AttributeTexts::is(const std::u16string &name, std::u16string_view value) const {
    // A null pointer falls through to the next source, so a default-constructed object reaches the
    // empty map, where only an empty value matches.
    if (inPlace != nullptr) {
        return inPlace->attributeIs(name, value);
    }
    if (inList != nullptr) {
        return inList->itemAttributeIs(listIndex, name, value);
    }
    const auto found = map.find(name);
    return found == map.end() ? value.empty() : found->second == value;
}

}  // namespace pellar
