#pragma once

#include <memory>
#include <msxml2.h>
#include <string>
#include <windows.h>

#include "xml/DocumentService.h"
#include "xml/windows/ComPtr.h"

namespace pellar::xmlservice {

// Which of the layer's limits (DocumentLimits) the service enforces itself on a
// document: each is true once the service accepted the document property that sets it.
struct ServiceLimits {
    bool elementDepth = false;
    bool documentSize = false;
    bool documentType = false;

    bool all() const { return elementDepth && documentSize && documentType; }
};

// A document object of the COM service, held by its IXMLDOMDocument2.
//
// Texts are checked against the layer's limits before the service sees them, whatever
// the service enforces: how it counts depth and size is its own, and the check costs
// one pass over the text. A file is loaded by the service itself only when it enforces
// every limit; otherwise its bytes are read and checked here, then handed over.
class ComDocument final : public Document {
public:
    ComDocument(ComPtr<IXMLDOMDocument2> document, ServiceLimits limits);

    void setAsync(bool async) override;
    bool load(const std::u16string &path) override;
    bool loadXML(std::u16string_view text) override;
    std::shared_ptr<NodeList> selectNodes(const std::u16string &query) override;
    std::shared_ptr<Node> documentElement() override;
    std::shared_ptr<Node> createElement(const std::u16string &name) override;
    bool xml(std::u16string &output) override;

    // What the service enforces itself on this document.
    ServiceLimits enforcedByService() const { return limits; }

private:
    bool loadCheckedFile(const std::u16string &path);
    bool hasDocumentType();

    ComPtr<IXMLDOMDocument2> document;
    ServiceLimits limits;
};

}  // namespace pellar::xmlservice
