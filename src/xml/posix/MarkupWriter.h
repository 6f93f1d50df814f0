#pragma once

#include <libxml/tree.h>
#include <string>
#include <string_view>

namespace pellar::xmlservice {

// The serialised form of a node and its descendants, written by our own code so that
// it depends on no process-wide setting of libxml2: no XML declaration; elements with
// their namespace declarations and attributes in document order; an element without
// content as one empty-element tag; "&", "<" and ">" escaped in text, and also '"',
// tab, line feed and carriage return in attribute values. A document gives its
// top-level nodes separated by line feeds.
void appendMarkup(const xmlNode *node, std::u16string &output);

// name="value" with the value escaped as an attribute value.
void appendAttributeMarkup(std::u16string_view name, std::u16string_view value, std::u16string &output);

}  // namespace pellar::xmlservice
