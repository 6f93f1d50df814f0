// Text conversions at the host's edges: the applet speaks UTF-16, the terminal and the
// files speak UTF-8. Malformed input never stops a session: it becomes U+FFFD.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pellar::host {

std::string toUtf8(std::u16string_view text);
std::u16string toUtf16(std::string_view text);

// Appends one code point (U+0000..U+10FFFF) as UTF-16: a surrogate pair above U+FFFF.
void appendUtf16(std::u16string &out, char32_t cp);

// Length of a zero-terminated UTF-16 string; 0 for null.
std::size_t lengthOf(const char16_t *text);
// A copy of a zero-terminated UTF-16 string; empty for null.
std::u16string copyOf(const char16_t *text);

// File-system paths from and to the host's texts, whatever the platform's native form.
std::filesystem::path pathFromUtf8(std::string_view text);
std::filesystem::path pathFromUtf16(std::u16string_view text);
std::string pathToUtf8(const std::filesystem::path &path);
std::u16string pathToUtf16(const std::filesystem::path &path);

// The bytes of a whole file; nothing when it cannot be opened.
std::optional<std::string> readFileBytes(const std::filesystem::path &file);

} // namespace pellar::host
