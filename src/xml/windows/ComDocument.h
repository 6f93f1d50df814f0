#pragma once

#include <memory>
#include <msxml2.h>
#include <string>
#include <windows.h>

#include "xml/DocumentService.h"
#include "xml/windows/ComPtr.h"

namespace pellar::xmlservice {

// A document object of the COM service, held by its IXMLDOMDocument2.
class ComDocument final : public Document {
public:
    explicit ComDocument(ComPtr<IXMLDOMDocument2> document);

    void setAsync(bool async) override;
    bool load(const std::u16string &path) override;
    bool loadXML(std::u16string_view text) override;
    std::shared_ptr<NodeList> selectNodes(const std::u16string &query) override;
    std::shared_ptr<Node> documentElement() override;
    std::shared_ptr<Node> createElement(const std::u16string &name) override;
    bool xml(std::u16string &output) override;

private:
    bool hasDocumentType();

    ComPtr<IXMLDOMDocument2> document;
};

}  // namespace pellar::xmlservice
