// A small, strict XML reader over UTF-16 text for the payloads the applet sends. It
// accepts what well-formed payloads hold (declaration, comments, processing
// instructions, CDATA, the five predefined entities and character references) and
// refuses document type declarations with an internal subset, so no payload can make
// the host expand entities or read files. Nesting is bounded to keep the reader's
// recursion shallow whatever the applet sends.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "peers/XmlElement.h"

namespace pellar::host {

class XmlReader {
public:
    static constexpr int maxDepth = 256;

    // The document element, or nothing with a description of the first mistake in error.
    static std::optional<XmlElement> parse(std::u16string_view text, std::string *error = nullptr);
};

}  // namespace pellar::host
