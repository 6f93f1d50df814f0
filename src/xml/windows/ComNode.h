#pragma once

#include <map>
#include <memory>
#include <msxml2.h>
#include <string>
#include <windows.h>

#include "xml/DocumentService.h"
#include "xml/windows/ComPtr.h"

namespace pellar::xmlservice {

// A node of a COM document, held by its IXMLDOMNode. The service's node keeps its
// document alive by itself, so nothing else is held here.
class ComNode final : public Node {
public:
    explicit ComNode(ComPtr<IXMLDOMNode> node);

    // Null for a null interface pointer, so "no node" stays "no object".
    static std::shared_ptr<Node> wrap(ComPtr<IXMLDOMNode> node);

    std::u16string text() override;
    std::u16string nodeName() override;
    std::u16string nodeValue() override;
    bool hasChildNodes() override;
    std::shared_ptr<NodeList> childNodes() override;
    std::shared_ptr<Node> firstChild() override;
    bool attributes(std::shared_ptr<AttributeMap> &out) override;
    bool addAttributesTo(std::map<std::u16string, std::u16string> &map) override;
    bool isElement() override;
    void putText(const std::u16string &text) override;
    void appendChild(Node &child) override;
    void setAttribute(const std::u16string &name, const std::u16string &value) override;
    bool xml(std::u16string &output) override;

    IXMLDOMNode *get() const { return node.get(); }

private:
    std::u16string contentText();
    bool declaredDefaultNamespace(std::u16string &value);

    ComPtr<IXMLDOMNode> node;
};

}  // namespace pellar::xmlservice
