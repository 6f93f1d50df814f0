#pragma once

#include <memory>

namespace pellar {

namespace xmlservice {
class Node;      // a node of a document of the platform's document service
class NodeList;  // an ordered list of nodes of such a document
}  // namespace xmlservice

// Small value-type handles given out by XMLParser. Each may be empty; copying shares
// the node. A handle keeps its document alive, so it stays safe to use or drop after
// the parser that gave it out is gone.
class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(std::shared_ptr<xmlservice::Node> node) : node_(std::move(node)) {}
    bool empty() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }
    const std::shared_ptr<xmlservice::Node> &get() const { return node_; }

private:
    std::shared_ptr<xmlservice::Node> node_;
};

// A handle to an element node; converts to XmlNode.
class XmlElement {
public:
    XmlElement() = default;
    explicit XmlElement(std::shared_ptr<xmlservice::Node> element) : node_(std::move(element)) {}
    bool empty() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }
    operator XmlNode() const { return XmlNode(node_); }  // NOLINT(google-explicit-constructor)
    const std::shared_ptr<xmlservice::Node> &get() const { return node_; }

private:
    std::shared_ptr<xmlservice::Node> node_;
};

class XmlNodeList {
public:
    XmlNodeList() = default;
    explicit XmlNodeList(std::shared_ptr<xmlservice::NodeList> list) : list_(std::move(list)) {}
    bool empty() const { return list_ == nullptr; }
    explicit operator bool() const { return list_ != nullptr; }
    const std::shared_ptr<xmlservice::NodeList> &get() const { return list_; }

private:
    std::shared_ptr<xmlservice::NodeList> list_;
};

}  // namespace pellar
