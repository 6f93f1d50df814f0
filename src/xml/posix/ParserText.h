#pragma once

#include <string>
#include <string_view>

namespace pellar::xmlservice {

// The UTF-8 that libxml2 parses for a payload: text up to its first NUL, converted in
// one pass that also reads its markup (MarkupScan). False, with utf8 empty, when the
// text holds an unpaired surrogate or a start tag with more attributes than the limit:
// libxml2's check for repeated attributes takes time that grows with the square of
// their number, so such a tag is refused before libxml2 reads it.
bool toParserText(std::u16string_view text, std::string &utf8);

// Whether no start tag of a UTF-8 document (a decoded file) has more attributes than
// the limit.
bool attributesWithinLimit(std::string_view utf8);

}  // namespace pellar::xmlservice
