/*
 * Carries text between the service's UTF-16 and libxml2's UTF-8, and reads names, values and text
 * content from the tree. The append functions build converted strings, while the consume and is
 * functions decide the same equality in place, without allocating. The two families must agree: a
 * change to how a name or value is appended needs the same change in its comparison. Comparisons
 * chain through consumeServiceText, which shortens the view it is given, so a prefix, a colon and
 * a local name, or several text nodes, are matched one after another.
 */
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

std::u16string namespaceUri(const xmlNs &declaration) {
    std::u16string uri = fromServiceText(declaration.href);
    constexpr std::u16string_view ampersand = u"&#38;";
    // The search resumes after the "&" just written, so each reference is decoded once:
    // "&#38;#38;" becomes "&#38;" and stays that way.
    for (std::size_t at = uri.find(ampersand); at != std::u16string::npos; at = uri.find(ampersand, at + 1)) {
        uri.replace(at, ampersand.size(), u"&");
    }
    return uri;
}

// The pointer is into text's own buffer: it is valid only while that string lives unchanged.
const xmlChar *asXmlChars(const std::string &text) { return reinterpret_cast<const xmlChar *>(text.c_str()); }

// libxml2 holds well-formed UTF-8 only (our code validated what it parsed), on which the
// lossy decoding of appendServiceText is exact: decoding and comparing unit by unit
// decides the same. A sequence cut short by the end of the text is a mismatch.
bool consumeServiceText(const xmlChar *text, std::u16string_view &rest) {
    if (text == nullptr) {
        return true;
    }
    std::size_t used = 0;
    for (const xmlChar *at = text; *at != 0;) {
        const unsigned char lead = *at;
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte. For C3 A9 the length is 2, the mask 1F
        // and the start value 3; the next byte adds 29 hex, giving U+00E9.
        char32_t codePoint = length == 1 ? lead : lead & (0x7Fu >> length);
        for (std::size_t index = 1; index < length; ++index) {
            if (at[index] == 0) {
                return false;
            }
            codePoint = (codePoint << 6) | (at[index] & 0x3Fu);
        }
        at += length;
        if (codePoint < 0x10000) {
            if (used >= rest.size() || rest[used] != codePoint) {
                return false;
            }
            ++used;
            continue;
        }
        // Above U+FFFF the character takes two UTF-16 units. For U+1F600 the offset is F600 hex,
        // so rest must continue with D83D and DE00.
        const char32_t offset = codePoint - 0x10000;
        if (used + 2 > rest.size() || rest[used] != 0xD800 + (offset >> 10) ||
            rest[used + 1] != 0xDC00 + (offset & 0x3FF)) {
            return false;
        }
        used += 2;
    }
    // rest is shortened only after the whole text has matched; on a mismatch the caller's view is
    // unchanged.
    rest.remove_prefix(used);
    return true;
}

bool isServiceText(const xmlChar *text, std::u16string_view expected) {
    return consumeServiceText(text, expected) && expected.empty();
}

bool isQualifiedName(const xmlNode *node, std::u16string_view name) {
    if (node->ns != nullptr && node->ns->prefix != nullptr) {
        // The colon check stops a prefix from matching the start of a longer one: "p" is consumed
        // from "p2:x", but "2:x" does not begin with a colon.
        if (!consumeServiceText(node->ns->prefix, name) || !name.starts_with(u':')) {
            return false;
        }
        name.remove_prefix(1);
    }
    return isServiceText(node->name, name);
}

bool isDeclarationName(const xmlNs &declaration, std::u16string_view name) {
    constexpr std::u16string_view declarationWord = u"xmlns";
    if (!name.starts_with(declarationWord)) {
        return false;
    }
    name.remove_prefix(declarationWord.size());
    // The default declaration matches "xmlns" alone; a name such as "xmlnsa" fails here, and below
    // for want of a colon.
    if (declaration.prefix == nullptr) {
        return name.empty();
    }
    return name.starts_with(u':') && isServiceText(declaration.prefix, name.substr(1));
}

bool elementAttributeIs(const xmlNode *node, std::u16string_view name, std::u16string_view value) {
    for (const xmlNs *declaration = node->nsDef; declaration != nullptr; declaration = declaration->next) {
        if (isDeclarationName(*declaration, name)) {
            // A URI with "&" may hold the "&#38;" form, which differs from what callers see, so it
            // is decoded before comparing. Other URIs are compared in place, a null one as empty.
            if (declaration->href != nullptr &&
                std::strchr(reinterpret_cast<const char *>(declaration->href), '&') != nullptr) {
                return namespaceUri(*declaration) == value;
            }
            return isServiceText(declaration->href, value);
        }
    }
    for (const xmlAttr *attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
        const auto *attributeNode = reinterpret_cast<const xmlNode *>(attribute);
        if (isQualifiedName(attributeNode, name)) {
            std::u16string_view rest = value;
            // The value may be split over several text nodes: "ab" and "c" match "abc" because
            // each child takes its part off rest. Whatever is left at the end means the expected
            // value is longer.
            for (const xmlNode *child = attribute->children; child != nullptr; child = child->next) {
                if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) &&
                    !consumeServiceText(child->content, rest)) {
                    return false;
                }
            }
            return rest.empty();
        }
    }
    return value.empty();
}

bool holdsNonCharacter(const std::string &text) {
    // Below U+0080 libxml2's checks stay quiet; above it these two are all there is.
    return text.find("\xEF\xBF\xBE") != std::string::npos || text.find("\xEF\xBF\xBF") != std::string::npos;
}

bool isXmlName(const std::string &text) {
    // The character check must come first, so that xmlValidateName never meets the characters it
    // would report. Its zero argument disallows surrounding blanks, and a zero result means the
    // name is valid.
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
    // Each pass appends or descends, then moves on. Comments and processing instructions below the
    // start node match neither branch and are skipped.
    while (current != nullptr) {
        if (holdsCharacterData(current)) {
            appendServiceText(current->content, output);
        } else if (canHaveChildren(current) && current->children != nullptr) {
            current = current->children;
            continue;
        }
        // Climbs from a last child to the nearest ancestor that has a next sibling. Testing for
        // the start node first keeps the walk from running into that node's own siblings.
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
