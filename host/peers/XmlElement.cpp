/*
 * Lookups over a parsed element tree. Searches by element name run depth first with a parent
 * before its children, which is document order. The pointers they return lead into the tree
 * itself, so they hold as long as the tree lives and its children are not changed.
 */
#include "peers/XmlElement.h"

namespace pellar::host {
namespace {

void collect(const XmlElement &element, std::u16string_view name, std::vector<const XmlElement *> &out) {
    if (element.name == name) {
        out.push_back(&element);
    }
    for (const auto &c : element.children) {
        collect(c, name, out);
    }
}

}  // namespace

const std::u16string *XmlElement::attribute(std::u16string_view attributeName) const {
    for (const auto &[key, value] : attributes) {
        if (key == attributeName) {
            return &value;
        }
    }
    return nullptr;
}

// Looks one level down and skips this element, unlike find.
const XmlElement *XmlElement::child(std::u16string_view childName) const {
    for (const auto &c : children) {
        if (c.name == childName) {
            return &c;
        }
    }
    return nullptr;
}

const XmlElement *XmlElement::find(std::u16string_view elementName) const {
    if (name == elementName) {
        return this;
    }
    for (const auto &c : children) {
        if (const XmlElement *hit = c.find(elementName)) {
            return hit;
        }
    }
    return nullptr;
}

std::vector<const XmlElement *> XmlElement::findAll(std::u16string_view elementName) const {
    std::vector<const XmlElement *> out;
    collect(*this, elementName, out);
    return out;
}

// A missing element and an empty one look the same here; use find to tell them apart. Text inside
// nested elements is not included.
std::u16string XmlElement::textOf(std::u16string_view elementName) const {
    const XmlElement *hit = find(elementName);
    return hit == nullptr ? std::u16string() : hit->text;
}

}  // namespace pellar::host
