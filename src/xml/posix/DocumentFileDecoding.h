#pragma once

#include <string>
#include <string_view>

namespace pellar::xmlservice {

// Turns the bytes of an XML file into the validated UTF-8 that the parser takes, the
// way a loading XML service reads a file: a byte-order mark (UTF-8, UTF-16 either
// order) or the first characters of UTF-16 text decide, else the encoding named in the
// XML declaration (UTF-8 when none). Supported names: UTF-8, ISO-8859-1 and US-ASCII
// with their usual aliases. False when the bytes are not valid in their encoding or the
// named encoding is not supported: the file then does not load.
bool decodeDocumentFile(std::string_view bytes, std::string &utf8);

}  // namespace pellar::xmlservice
