#pragma once

#include <cstddef>
#include <libxml/tree.h>
#include <memory>
#include <string>
#include <string_view>

#include "xml/DocumentLimits.h"

namespace pellar::xmlservice {

struct XmlDocDeleter {
    void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
};
using XmlDocPointer = std::unique_ptr<xmlDoc, XmlDocDeleter>;

// Parses text, which must be well-formed UTF-8 (the caller validated it), as a complete
// XML 1.0 document. Null when it is not well-formed (undeclared namespace prefixes
// included) or is refused: it declares an entity, names an external DTD subset,
// references a parameter entity or an entity that is not predefined, nests elements
// deeper than maxElementDepth, or holds more than maxDocumentNodes nodes. Nothing
// outside text is read and nothing is reported anywhere. White-space-only text nodes
// are removed from the result. The parse stops at the text's first error, so that
// the parser reads no markup past it (the attribute limit, checked on the text before,
// holds for every start tag the parser reads). Raises std::bad_alloc when memory ran out, libxml2's
// own running out included: a text is never refused for that.
XmlDocPointer parseDocument(std::string_view text);
// The same for a text known to hold no NUL character (converted from UTF-16 up to its
// first NUL): it is not looked through for one again. A text that the parser copies
// into its own buffer is let go of before the parse, so that a large payload is not
// held twice while its tree is built.
XmlDocPointer parseDocumentWithoutNul(std::string text);

}  // namespace pellar::xmlservice
