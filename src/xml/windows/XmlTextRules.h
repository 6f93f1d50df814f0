#pragma once

#include <string>

namespace pellar::xmlservice {

// What the markup that the service writes can carry. Some builds of the service take
// any name and any UTF-16 text and then serialise markup that is not well-formed, so
// the backend refuses such input itself, as a faithful service does.

// A name as XML 1.0 defines it (a name start character, then name characters; the
// colon of a prefixed name included). The text is taken up to its first NUL.
bool isXmlName(const std::u16string &name);

// Well-formed UTF-16: every surrogate in a pair. The text is taken up to its first NUL.
bool isWellFormedUtf16(const std::u16string &text);

}  // namespace pellar::xmlservice
