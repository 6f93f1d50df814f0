#pragma once

#include <string>
#include <string_view>

namespace pellar {

// Whether the UTF-16 unit c is on its own a character that an XML 1.0 document can
// carry: tab, line feed, carriage return, U+0020 to U+D7FF and U+E000 to U+FFFD (a
// surrogate never is). NUL, the other C0 controls, U+FFFE and U+FFFF cannot stand in
// a document in any form, not even as character references.
constexpr bool isXmlCharacter(char16_t c) {
    return c == u'\t' || c == u'\n' || c == u'\r' || (c >= 0x20 && c < 0xD800) || (c >= 0xE000 && c < 0xFFFE);
}

// Whether every character of text up to its first NUL is one an XML 1.0 document can
// carry; a surrogate counts only in its pair (the characters above U+FFFF all can).
bool holdsOnlyXmlCharacters(std::u16string_view text);

// The text that goes into a built document's element or attribute, as it is: raises
// the document service's fault for an argument it cannot take (statusInvalidArgument)
// when the text holds a character that XML cannot carry. So every payload the applet
// builds is well-formed, whatever a platform's service would make of such a text.
const std::u16string &carriedAsXml(const std::u16string &text);

}  // namespace pellar
