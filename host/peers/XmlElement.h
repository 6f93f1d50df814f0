// The host's view of an XML payload: elements with their attributes, their element
// children and their own character data. Peers only read payloads, so this is all
// they need; comments and processing instructions are dropped while reading.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellar::host {

struct XmlElement {
    std::u16string name;
    std::vector<std::pair<std::u16string, std::u16string>> attributes;
    std::vector<XmlElement> children;
    // Character data directly inside this element, concatenated in document order.
    std::u16string text;

    // Null when the attribute is missing.
    const std::u16string *attribute(std::u16string_view attributeName) const;
    // First element child of that name, or null.
    const XmlElement *child(std::u16string_view childName) const;
    // First element of that name in document order, this element included, or null.
    const XmlElement *find(std::u16string_view elementName) const;
    // Every element of that name in document order, this element included.
    std::vector<const XmlElement *> findAll(std::u16string_view elementName) const;
    // The text of the first element of that name (see find), or empty.
    std::u16string textOf(std::u16string_view elementName) const;
};

}  // namespace pellar::host
