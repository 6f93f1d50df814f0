#pragma once

#include <string>
#include <string_view>

namespace pellar {

// Conversions between the applet's UTF-16 text and the UTF-8 that the XML library and
// the POSIX file system take. Our own code validates both directions, so that no
// library ever sees (or reports) a malformed sequence.

// UTF-16 to UTF-8. False, with output empty, when text holds an unpaired surrogate.
bool utf16ToUtf8(std::u16string_view text, std::string &output);

// The same for text up to its first NUL (what upToFirstNul gives), which is found in
// the same pass as an ASCII text is converted.
bool utf16ToUtf8UpToFirstNul(std::u16string_view text, std::string &output);

// UTF-8 to UTF-16. False, with output empty, when text is not well-formed UTF-8
// (overlong forms, encoded surrogates and values above U+10FFFF included).
bool utf8ToUtf16(std::string_view text, std::u16string &output);

// True when text is well-formed UTF-8 (the same rules as utf8ToUtf16).
bool isValidUtf8(std::string_view text);

// UTF-8 to UTF-16, each ill-formed subsequence replaced by U+FFFD (one per maximal
// subpart, as text readers of the platforms do). Appends to output.
void appendUtf8AsUtf16Lossy(std::string_view text, std::u16string &output);

// The text up to its first NUL character: what the platform's C-string interfaces
// (BSTRs made with SysAllocString, file paths) see of a wide string.
inline std::u16string_view upToFirstNul(const std::u16string &text) {
    const auto end = text.find(u'\0');
    return end == std::u16string::npos ? std::u16string_view(text) : std::u16string_view(text).substr(0, end);
}

}  // namespace pellar
