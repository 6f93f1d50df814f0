#include "xml/posix/LibxmlText.h"

#include <cstring>

#include "platform/TextCodec.h"
#include "xml/DocumentService.h"

namespace pellar::xmlservice {

std::string toServiceText(const std::u16string &text) {
    std::string utf8;
    if (!utf16ToUtf8(upToFirstNul(text), utf8)) {
        throw XmlServiceFault{statusInvalidArgument};
    }
    return utf8;
}

void appendServiceText(std::string_view text, std::u16string &output) { appendUtf8AsUtf16Lossy(text, output); }

void appendServiceText(const xmlChar *text, std::u16string &output) {
    if (text != nullptr) {
        appendServiceText(std::string_view(reinterpret_cast<const char *>(text)), output);
    }
}

std::u16string fromServiceText(const xmlChar *text) {
    std::u16string output;
    appendServiceText(text, output);
    return output;
}

const xmlChar *asXmlChars(const std::string &text) { return reinterpret_cast<const xmlChar *>(text.c_str()); }

bool holdsNonCharacter(const std::string &text) {
    // Below U+0080 libxml2's checks stay quiet; above it these two are all there is.
    return text.find("\xEF\xBF\xBE") != std::string::npos || text.find("\xEF\xBF\xBF") != std::string::npos;
}

bool isXmlName(const std::string &text) {
    return !holdsNonCharacter(text) && xmlValidateName(asXmlChars(text), 0) == 0;
}

void appendQualifiedName(const xmlNode *node, std::u16string &output) {
    if (node->ns != nullptr && node->ns->prefix != nullptr) {
        appendServiceText(node->ns->prefix, output);
        output.push_back(u':');
    }
    appendServiceText(node->name, output);
}

namespace {

bool holdsCharacterData(const xmlNode *node) {
    return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

}  // namespace

bool canHaveChildren(const xmlNode *node) {
    return node->type == XML_ELEMENT_NODE || node->type == XML_DOCUMENT_NODE || node->type == XML_ATTRIBUTE_NODE;
}

void appendDeclarationName(const xmlNs &declaration, std::u16string &output) {
    output += u"xmlns";
    if (declaration.prefix != nullptr) {
        output.push_back(u':');
        appendServiceText(declaration.prefix, output);
    }
}

void appendTextContent(const xmlNode *node, std::u16string &output) {
    switch (node->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_COMMENT_NODE:
        case XML_PI_NODE:
            appendServiceText(node->content, output);
            return;
        case XML_ELEMENT_NODE:
        case XML_DOCUMENT_NODE:
        case XML_ATTRIBUTE_NODE:
            break;
        default:
            return;
    }
    // Iterative walk in document order: deep documents cost no stack.
    const xmlNode *current = node->children;
    while (current != nullptr) {
        if (holdsCharacterData(current)) {
            appendServiceText(current->content, output);
        } else if (canHaveChildren(current) && current->children != nullptr) {
            current = current->children;
            continue;
        }
        while (current != node && current->next == nullptr) {
            current = current->parent;
        }
        if (current == node) {
            return;
        }
        current = current->next;
    }
}

}  // namespace pellar::xmlservice
