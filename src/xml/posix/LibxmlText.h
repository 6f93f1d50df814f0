#pragma once

#include <libxml/tree.h>
#include <string>
#include <string_view>

namespace pellar::xmlservice {

// A wide string as libxml2 takes it: up to its first NUL, as validated UTF-8. Raises
// statusInvalidArgument for text that is not valid UTF-16.
std::string toServiceText(const std::u16string &text);

// libxml2's UTF-8 (which it only holds as our own code validated it) as UTF-16.
void appendServiceText(const xmlChar *text, std::u16string &output);
void appendServiceText(std::string_view text, std::u16string &output);
std::u16string fromServiceText(const xmlChar *text);

// The URI of a namespace declaration as the document gave it. libxml2 does not
// substitute references in a declaration's value and keeps each "&" of it as the text
// "&#38;" (every other reference it does replace): that text is read back as "&".
std::u16string namespaceUri(const xmlNs &declaration);

const xmlChar *asXmlChars(const std::string &text);

// Comparisons of libxml2's UTF-8 with UTF-16 text, without converting either: whether
// text (null as empty) reads as what appendServiceText gives for it.
// consumeServiceText checks that text begins rest and takes it off rest.
bool consumeServiceText(const xmlChar *text, std::u16string_view &rest);
bool isServiceText(const xmlChar *text, std::u16string_view expected);
// Whether the qualified name of node (appendQualifiedName) or the declaration's
// attribute name (appendDeclarationName) is name.
bool isQualifiedName(const xmlNode *node, std::u16string_view name);
bool isDeclarationName(const xmlNs &declaration, std::u16string_view name);

// Whether the element's attribute collection, read as LibxmlNode::addAttributesTo reads
// it (declarations first, the first entry of a name counting), maps name to value; a
// name it does not hold counts as the empty text. Compared where the texts lie.
bool elementAttributeIs(const xmlNode *node, std::u16string_view name, std::u16string_view value);

// Whether text (valid UTF-8 without surrogates) holds U+FFFE or U+FFFF: the only such
// characters that XML does not allow and that libxml2, meeting them in a name or a
// query, reports through its process-wide error handler (the host's stderr).
bool holdsNonCharacter(const std::string &text);

// Whether text (valid UTF-8) is an XML name, prefixed names included; decided without
// a message from libxml2.
bool isXmlName(const std::string &text);

// The name of an element or attribute as written: "prefix:local" or "local".
void appendQualifiedName(const xmlNode *node, std::u16string &output);

// The attribute name of a namespace declaration: "xmlns" or "xmlns:prefix".
void appendDeclarationName(const xmlNs &declaration, std::u16string &output);

// Elements, the document and attributes keep children in the tree; the document type
// declaration's are declarations, not nodes of the document.
bool canHaveChildren(const xmlNode *node);

// Appends the text content of node: the character data of the node and of all its
// descendants in document order (text and CDATA sections; comments and processing
// instructions count only as themselves).
void appendTextContent(const xmlNode *node, std::u16string &output);

}  // namespace pellar::xmlservice
