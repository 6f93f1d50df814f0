#include "xml/posix/LibxmlDocument.h"

#include <libxml/parser.h>
#include <new>
#include <utility>

#include "platform/LocalFile.h"
#include "platform/TextCodec.h"
#include "xml/TextFileBytes.h"
#include "xml/posix/DocumentFileDecoding.h"
#include "xml/posix/DocumentParser.h"
#include "xml/posix/DocumentState.h"
#include "xml/posix/LibxmlNode.h"
#include "xml/posix/LibxmlNodeList.h"
#include "xml/posix/LibxmlText.h"
#include "xml/posix/MarkupWriter.h"
#include "xml/posix/ParserText.h"
#include "xml/posix/QuietErrors.h"

namespace pellar::xmlservice {

// Loading is always synchronous here.
void LibxmlDocument::setAsync(bool) {}

bool LibxmlDocument::keep(XmlDocPointer parsed) {
    if (parsed == nullptr) {
        // As after a failed load of the service, the document is empty.
        state.reset();
        return false;
    }
    state = std::make_shared<DocumentState>(std::move(parsed));
    return true;
}

bool LibxmlDocument::load(const std::u16string &path) {
    std::string bytes;
    std::string utf8;
    if (!readLocalFile(path, maxTextFileBytes, bytes) || !decodeDocumentFile(bytes, utf8) ||
        !attributesWithinLimit(utf8)) {
        state.reset();
        return false;
    }
    return keep(parseDocument(utf8));
}

bool LibxmlDocument::loadXML(std::u16string_view text) {
    std::string utf8;
    // Text with an unpaired surrogate is not XML: it does not parse; nor does a start
    // tag beyond the attribute limit. The service reads the text up to its first NUL,
    // so the UTF-8 holds none.
    if (!toParserText(text, utf8)) {
        state.reset();
        return false;
    }
    return keep(parseDocumentWithoutNul(std::move(utf8)));
}

DocumentState &LibxmlDocument::current() {
    if (state == nullptr) {
        const QuietErrors quiet;
        XmlDocPointer empty(xmlNewDoc(reinterpret_cast<const xmlChar *>("1.0")));
        if (empty == nullptr) {
            throw std::bad_alloc();
        }
        state = std::make_shared<DocumentState>(std::move(empty));
    }
    return *state;
}

std::shared_ptr<NodeList> LibxmlDocument::selectNodes(const std::u16string &query) { return current().select(query); }

std::shared_ptr<Node> LibxmlDocument::documentElement() {
    xmlNode *root = xmlDocGetRootElement(current().document());
    if (root == nullptr) {
        return nullptr;
    }
    return std::make_shared<LibxmlNode>(state, root);
}

std::shared_ptr<Node> LibxmlDocument::createElement(const std::u16string &name) {
    DocumentState &document = current();
    const std::string elementName = toServiceText(name);
    if (!isXmlName(elementName)) {
        throw XmlServiceFault{statusFailed};
    }
    const QuietErrors quiet;
    xmlNode *element = xmlNewDocNode(document.document(), nullptr, asXmlChars(elementName), nullptr);
    // libxml2 does not check the copy of the name it makes.
    if (element != nullptr && element->name == nullptr) {
        xmlFreeNode(element);
        element = nullptr;
    }
    if (element == nullptr) {
        throw std::bad_alloc();
    }
    try {
        document.keepDetached(element);
    } catch (...) {
        xmlFreeNode(element);
        throw;
    }
    return std::make_shared<LibxmlNode>(state, element);
}

bool LibxmlDocument::xml(std::u16string &output) {
    output.clear();
    appendMarkup(current().documentNode(), output);
    return true;
}

}  // namespace pellar::xmlservice
