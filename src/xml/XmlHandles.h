#pragma once

#include <memory>
#include <utility>

namespace pellar {

namespace xmlservice {
class Node;      // a node of a document of the platform's document service
class NodeList;  // an ordered list of nodes of such a document
}  // namespace xmlservice

// Small value-type handles given out by XMLParser. Each may be empty; copying shares
// the item. A handle keeps its document alive, so it stays safe to use or drop after
// the parser that gave it out is gone.
template <typename Item>
class XmlHandle {
public:
    XmlHandle() = default;
    explicit XmlHandle(std::shared_ptr<Item> shared) : item(std::move(shared)) {}
    bool empty() const { return item == nullptr; }
    explicit operator bool() const { return item != nullptr; }
    const std::shared_ptr<Item> &get() const { return item; }

private:
    std::shared_ptr<Item> item;
};

using XmlNode = XmlHandle<xmlservice::Node>;
using XmlNodeList = XmlHandle<xmlservice::NodeList>;

// A handle to an element node: a node handle of its own type, so that an operation
// that needs an element cannot be given any node; it converts to XmlNode.
class XmlElement : public XmlNode {
public:
    using XmlNode::XmlNode;
};

}  // namespace pellar
