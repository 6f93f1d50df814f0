#include "xml/windows/ComDocument.h"

#include <string>
#include <utility>

#include "platform/LocalFile.h"
#include "platform/PathFunctions.h"
#include "xml/DocumentLimits.h"
#include "xml/TextFileBytes.h"
#include "xml/windows/Bstr.h"
#include "xml/windows/ComNode.h"
#include "xml/windows/ComNodeList.h"
#include "xml/windows/ComStatus.h"
#include "xml/windows/Variant.h"
#include "xml/windows/XmlTextRules.h"

namespace pellar::xmlservice {

namespace {

// The node type that createNode takes for an element.
constexpr LONG elementNodeType = NODE_ELEMENT;

bool isSchemeCharacter(char16_t c, bool first) {
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    return letter || (!first && ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.'));
}

// "scheme:..." with a scheme of two or more characters; one letter and a colon is a
// drive ("C:\...").
bool namesUrl(const std::u16string &path) {
    std::size_t length = 0;
    while (length < path.size() && isSchemeCharacter(path[length], length == 0)) {
        ++length;
    }
    return length >= 2 && length < path.size() && path[length] == u':';
}

}  // namespace

ComDocument::ComDocument(ComPtr<IXMLDOMDocument2> comDocument, ServiceLimits serviceLimits)
    : document(std::move(comDocument)), limits(serviceLimits) {}

void ComDocument::setAsync(bool async) { raiseIfFailed(document->put_async(async ? VARIANT_TRUE : VARIANT_FALSE)); }

// Only VARIANT_TRUE counts as loaded: the service reports "not loaded" with a success
// status (S_FALSE) and VARIANT_FALSE.
bool ComDocument::load(const std::u16string &path) {
    // The service takes any URL it knows (file:, http:, res: ...) and would fetch it;
    // the path that a peer reports names a local file, so a URL is not handed on.
    if (namesUrl(path)) {
        return false;
    }
    // Nor is a path off the local drives (a file share, a device): as a missing file.
    if (!namesLocalDrive(path)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    if (!limits.all()) {
        return loadCheckedFile(path);
    }
    const Variant source = Variant::fromText(path);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    raiseIfFailed(document->load(source.get(), &loaded));
    return loaded == VARIANT_TRUE && !hasDocumentType();
}

bool ComDocument::loadXML(std::u16string_view given) {
    // The service takes a string of its own.
    const std::u16string text(given);
    // A surrogate out of its pair is no character of XML, so such a text is no
    // document; it is not handed on, as some builds of the service print their failed
    // conversion of it to the process's error output.
    if (!isWellFormedUtf16(text) || !textWithinLimits(text)) {
        return false;
    }
    const Bstr source(text);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    raiseIfFailed(document->loadXML(source.get(), &loaded));
    return loaded == VARIANT_TRUE && !hasDocumentType();
}

// The file's bytes, read here and checked as the service will decode them, then handed
// over as they are: the service still decodes them by their own declaration, and the
// file is read once, so what was checked is what is parsed.
bool ComDocument::loadCheckedFile(const std::u16string &path) {
    std::string bytes;
    if (!readLocalFile(path, maxTextFileBytes, bytes) || !fileWithinLimits(bytes)) {
        return false;
    }
    const Variant source = Variant::fromBytes(bytes);
    bytes = std::string();  // not held twice while the service builds the tree
    VARIANT_BOOL loaded = VARIANT_FALSE;
    raiseIfFailed(document->load(source.get(), &loaded));
    return loaded == VARIANT_TRUE && !hasDocumentType();
}

// No payload, answer or configuration file of the applet has a document type
// declaration; one that has is refused, as its entity declarations could expand
// without bound or name what the document may not fetch.
bool ComDocument::hasDocumentType() {
    ComPtr<IXMLDOMDocumentType> type;
    return !failed(document->get_doctype(type.put())) && type;
}

std::shared_ptr<NodeList> ComDocument::selectNodes(const std::u16string &query) {
    const Bstr pattern(query);
    ComPtr<IXMLDOMNodeList> selection;
    raiseIfFailed(document->selectNodes(pattern.get(), selection.put()));
    return ComNodeList::wrap(std::move(selection));
}

std::shared_ptr<Node> ComDocument::documentElement() {
    ComPtr<IXMLDOMElement> root;
    raiseIfFailed(document->get_documentElement(root.put()));
    // An element is a node: the same reference, seen through its base interface.
    return ComNode::wrap(ComPtr<IXMLDOMNode>::attach(root.detach()));
}

std::shared_ptr<Node> ComDocument::createElement(const std::u16string &name) {
    if (!isXmlName(name)) {
        throw XmlServiceFault{statusFailed};
    }
    const Variant type = Variant::fromInt32(elementNodeType);
    const Bstr elementName(name);
    const Bstr noNamespace(u"");
    ComPtr<IXMLDOMNode> element;
    raiseIfFailed(document->createNode(type.get(), elementName.get(), noNamespace.get(), element.put()));
    if (!element) {
        raiseMissingHandle();
    }
    return ComNode::wrap(std::move(element));
}

bool ComDocument::xml(std::u16string &output) {
    Bstr markup;
    if (failed(document->get_xml(markup.put()))) {
        return false;
    }
    output = markup.text();
    return true;
}

}  // namespace pellar::xmlservice
