#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace pellar {

namespace xmlservice {
class Node;
class NodeList;
}  // namespace xmlservice

// An element's attributes as XMLParser::getAttrsMapOfNode maps them, for comparing
// with texts (XMLParser::getAttributeTextsOfNode): compared on the node itself where
// the document service can, without a map or a copy of any text; else read into the
// map, exactly as getAttrsMapOfNode reads it.
class AttributeTexts {
public:
    AttributeTexts() = default;
    explicit AttributeTexts(std::shared_ptr<xmlservice::Node> element);
    // The element at index of list, compared there.
    AttributeTexts(std::shared_ptr<xmlservice::NodeList> list, std::int32_t index);
    explicit AttributeTexts(std::map<std::u16string, std::u16string> attributes);

    // Whether name maps to value; a name that is not there reads as the empty text.
    bool is(const std::u16string &name, std::u16string_view value) const;

private:
    std::shared_ptr<xmlservice::Node> inPlace;
    std::shared_ptr<xmlservice::NodeList> inList;
    std::int32_t listIndex = 0;
    std::map<std::u16string, std::u16string> map;
};

}  // namespace pellar
