// The entry points of the COM document service: document creation and the per-thread
// COM set-up.

#include "xml/windows/DocumentService.h"

#include <objbase.h>
#include <ole2.h>
#include <string>
#include <windows.h>

#include "xml/DocumentLimits.h"
#include "xml/DocumentService.h"
#include "xml/windows/Bstr.h"
#include "xml/windows/ComDocument.h"
#include "xml/windows/ComIdentifiers.h"
#include "xml/windows/ComPtr.h"
#include "xml/windows/ComStatus.h"
#include "xml/windows/Variant.h"

namespace pellar::xmlservice {

namespace {

// The ProgID as the COM runtime wants it: converted from the ANSI code page.
std::wstring wideProgId() {
    const int length = MultiByteToWideChar(CP_ACP, 0, documentProgId, -1, nullptr, 0);
    if (length <= 0) {
        return {};
    }
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    if (MultiByteToWideChar(CP_ACP, 0, documentProgId, -1, wide.data(), length) != length) {
        return {};
    }
    wide.resize(static_cast<std::size_t>(length - 1));
    return wide;
}

// A class written as "{...}" is a class identifier in text form; anything else is a
// ProgID that the registry resolves.
bool classOfText(CLSID &classId) {
    const std::wstring progId = wideProgId();
    if (progId.empty()) {
        return false;
    }
    if (progId.front() == L'{') {
        return SUCCEEDED(CLSIDFromString(progId.c_str(), &classId));
    }
    return SUCCEEDED(CLSIDFromProgID(progId.c_str(), &classId));
}

bool classOf(DocumentClass documentClass, CLSID &classId) {
    if (documentClass == DocumentClass::forFile) {
        classId = documentClassId;
        return true;
    }
    return classOfText(classId);
}

// Null when the class cannot be created; only running out of memory raises
// (std::bad_alloc), as everywhere in the layer.
ComPtr<IXMLDOMDocument2> createInstance(REFCLSID classId) {
    ComPtr<IUnknown> object;
    if (failed(CoCreateInstance(classId, nullptr, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void **>(object.put()))) ||
        !object) {
        return {};
    }
    if (failed(OleRun(object.get()))) {
        return {};
    }
    ComPtr<IXMLDOMDocument2> document;
    if (failed(object.queryInterface(documentInterfaceId, document)) || !document) {
        return {};
    }
    return document;
}

// Sets one document property unless it is to count as refused; true once the service
// accepted it. A service that does not know the property answers E_FAIL.
bool setProperty(IXMLDOMDocument2 &document, const char16_t *name, const Variant &value, bool refused) {
    if (refused) {
        return false;
    }
    const Bstr property(name);
    return !failed(document.setProperty(property.get(), value.get()));
}

// The layer's limits, given to the service as its document properties where it takes
// them. Where the service knows ProhibitDTD, a document type declaration stops the
// parse before any entity is expanded; where it does not, ComDocument finds the
// declaration before the parse.
ServiceLimits setLimits(IXMLDOMDocument2 &document, ServiceLimits refused) {
    ServiceLimits limits;
    limits.elementDepth = setProperty(document, u"MaxElementDepth",
                                      Variant::fromInt32(static_cast<LONG>(maxElementDepth)), refused.elementDepth);
    limits.documentSize =
        setProperty(document, u"MaxXMLSize", Variant::fromInt32(maxDocumentKilobytes), refused.documentSize);
    limits.documentType = setProperty(document, u"ProhibitDTD", Variant::fromBool(true), refused.documentType);
    return limits;
}

}  // namespace

std::shared_ptr<Document> createDocument(DocumentClass documentClass) {
    return createDocumentRefusing(documentClass, ServiceLimits{});
}

std::shared_ptr<Document> createDocumentRefusing(DocumentClass documentClass, ServiceLimits refused) {
    CLSID classId{};
    if (!classOf(documentClass, classId)) {
        return nullptr;
    }
    ComPtr<IXMLDOMDocument2> document = createInstance(classId);
    if (!document) {
        return nullptr;
    }
    // A version 3.0 document fetches external entities and document type subsets by
    // default; parsing must read nothing beyond the text or file it is given. A document
    // that cannot be told so is not used.
    if (failed(document->put_resolveExternals(VARIANT_FALSE))) {
        return nullptr;
    }
    const ServiceLimits limits = setLimits(*document.get(), refused);
    return std::make_shared<ComDocument>(std::move(document), limits);
}

// The service's own writer serialises the payloads (its line breaks and escapes are
// its own), so they keep being built through it.
bool serialisesAsDirectMarkup() { return false; }

// S_FALSE (COM was initialised on this thread already) also counts: it too must be
// balanced by one CoUninitialize. A thread in another apartment mode is not changed.
bool initialiseThread() { return SUCCEEDED(CoInitialize(nullptr)); }

void uninitialiseThread() { CoUninitialize(); }

}  // namespace pellar::xmlservice
