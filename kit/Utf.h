// UTF-8 <-> UTF-16 at the edges of a host: the applet speaks UTF-16, terminals, files
// and test data speak UTF-8. Well-formed text converts losslessly both ways; what is
// not well-formed never stops a conversion: each ill-formed part (an unpaired
// surrogate, or the longest start of a UTF-8 sequence that cannot go on) becomes U+FFFD.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace pellar::kit {

std::string toUtf8(std::u16string_view text);
std::u16string toUtf16(std::string_view text);

// Appends one code point (U+0000..U+10FFFF) as UTF-16: a surrogate pair above U+FFFF.
void appendUtf16(std::u16string &out, char32_t codePoint);
// Appends one code point as UTF-8. A surrogate code point gets its three-byte form,
// which no UTF-8 reader accepts: for writing the bytes a careless writer would.
void appendUtf8(std::string &out, char32_t codePoint);

// One UTF-8 sequence at text[position], read leniently: the three-byte form of a
// surrogate counts as a sequence, since the host's trace and the fuzz scripts keep lone
// surrogates in it. Its length, with the code point in codePoint; 0 when no sequence
// starts there (a stray byte, a sequence cut off, overlong or beyond U+10FFFF).
std::size_t readUtf8Lenient(std::string_view text, std::size_t position, char32_t &codePoint);

// Length of a zero-terminated UTF-16 string; 0 for null.
std::size_t lengthOf(const char16_t *text);
// A copy of a zero-terminated UTF-16 string; empty for null.
std::u16string copyOf(const char16_t *text);

// File-system paths from and to texts, whatever the platform's native form.
std::filesystem::path pathFromUtf8(std::string_view text);
std::filesystem::path pathFromUtf16(std::u16string_view text);
std::string pathToUtf8(const std::filesystem::path &path);
std::u16string pathToUtf16(const std::filesystem::path &path);

}  // namespace pellar::kit
