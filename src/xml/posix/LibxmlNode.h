#pragma once

#include <libxml/tree.h>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "xml/DocumentService.h"

namespace pellar::xmlservice {

class DocumentState;

// A node of a libxml2 document's tree (the document node and attributes included). It
// holds the document's state, so the node pointer stays valid as long as this object.
class LibxmlNode : public Node {
public:
    LibxmlNode(std::shared_ptr<DocumentState> state, xmlNode *node);

    std::u16string text() override;
    std::u16string nodeName() override;
    std::u16string nodeValue() override;
    bool hasChildNodes() override;
    std::shared_ptr<NodeList> childNodes() override;
    std::shared_ptr<Node> firstChild() override;
    bool attributes(std::shared_ptr<AttributeMap> &out) override;
    bool addAttributesTo(std::map<std::u16string, std::u16string> &map) override;
    bool comparesAttributesInPlace() override;
    bool attributeIs(std::u16string_view name, std::u16string_view value) override;
    bool isElement() override;
    void putText(const std::u16string &text) override;
    void appendChild(Node &child) override;
    void setAttribute(const std::u16string &name, const std::u16string &value) override;
    bool xml(std::u16string &output) override;

private:
    void detachChildren(xmlNode *parent);
    xmlNode *newText(const std::string &text);

    std::shared_ptr<DocumentState> state;
    xmlNode *node;
};

}  // namespace pellar::xmlservice
