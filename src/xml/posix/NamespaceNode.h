#pragma once

#include <string>

#include "xml/DocumentService.h"

namespace pellar::xmlservice {

// A namespace declaration or XPath namespace node, which libxml2 keeps outside its node
// tree. Seen through the document interface it is an attribute-like leaf: its name is
// "xmlns" or "xmlns:prefix", its value and text the namespace URI.
class NamespaceNode : public Node {
public:
    NamespaceNode(std::u16string name, std::u16string uri);

    std::u16string text() override;
    std::u16string nodeName() override;
    std::u16string nodeValue() override;
    bool hasChildNodes() override;
    std::shared_ptr<NodeList> childNodes() override;
    std::shared_ptr<Node> firstChild() override;
    bool attributes(std::shared_ptr<AttributeMap> &out) override;
    bool isElement() override;
    void putText(const std::u16string &text) override;
    void appendChild(Node &child) override;
    void setAttribute(const std::u16string &name, const std::u16string &value) override;
    bool xml(std::u16string &output) override;

private:
    std::u16string name;
    std::u16string uri;
};

}  // namespace pellar::xmlservice
