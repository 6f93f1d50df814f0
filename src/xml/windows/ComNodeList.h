#pragma once

#include <cstdint>
#include <memory>
#include <msxml2.h>
#include <windows.h>

#include "xml/DocumentService.h"
#include "xml/windows/ComPtr.h"

namespace pellar::xmlservice {

// A node list of a COM document, held by its IXMLDOMNodeList.
class ComNodeList final : public NodeList {
public:
    explicit ComNodeList(ComPtr<IXMLDOMNodeList> list);

    // Null for a null interface pointer.
    static std::shared_ptr<NodeList> wrap(ComPtr<IXMLDOMNodeList> list);

    std::int32_t length() override;
    std::shared_ptr<Node> item(std::int32_t index) override;

private:
    ComPtr<IXMLDOMNodeList> list;
};

}  // namespace pellar::xmlservice
