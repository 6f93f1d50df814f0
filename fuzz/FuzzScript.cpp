/*
 * Turns raw fuzzer input into a list of commands and decodes their arguments on request. The
 * constructor only cuts lines and words; the arguments stay escaped until a target calls text or
 * bytes, which share readEscape but differ in what they make of its result. The parsed lines are
 * views into the input, so the data must outlive the script.
 */
#include "FuzzScript.h"

#include <cstdint>

#include "kit/Utf.h"

namespace pellar::fuzz {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The value of count hex digits at text[position], or -1.
long hexAt(std::string_view text, std::size_t position, std::size_t count) {
    // Digits cut off by the end of the text make the whole escape invalid.
    if (position + count > text.size()) {
        return -1;
    }
    long value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const int digit = hexValue(text[position + i]);
        if (digit < 0) {
            return -1;
        }
        // For "4A" this gives 4, then 4 * 16 + 10 = 74. The callers ask for four digits at most,
        // so the value stays within 0xFFFF.
        value = value * 16 + digit;
    }
    return value;
}

// One escape at text[position] (the backslash). Sets the unit or byte it stands for and
// returns its length; 0 when it is no escape (the backslash then stands for itself).
std::size_t readEscape(std::string_view text, std::size_t position, long &value, bool &isCodeUnit) {
    isCodeUnit = false;
    if (position + 1 >= text.size()) {
        return 0;
    }
    switch (text[position + 1]) {
        case 'n':
            value = '\n';
            return 2;
        case 'r':
            value = '\r';
            return 2;
        case 't':
            value = '\t';
            return 2;
        case '\\':
            value = '\\';
            return 2;
        case 'x':
            value = hexAt(text, position + 2, 2);
            // The length counts the backslash, the letter and the digits. After a failure value is
            // -1, and callers must not use it.
            return value < 0 ? 0 : 4;
        case 'u':
            value = hexAt(text, position + 2, 4);
            isCodeUnit = true;
            return value < 0 ? 0 : 6;
        default:
            return 0;
    }
}

}  // namespace

FuzzScript::FuzzScript(const unsigned char *data, std::size_t size) {
    const std::string_view all(reinterpret_cast<const char *>(data), size);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) {
            end = all.size();
        }
        const std::string_view line = all.substr(start, end - start);
        const auto [command, argument] = splitWord(line);
        // A line that starts with a blank has an empty command and is dropped, just like an empty
        // line.
        if (!command.empty() && command[0] != '#') {
            parsed.push_back({command, argument});
        }
        // For a last line without a line feed this goes one past the size, which ends the loop.
        start = end + 1;
    }
}

std::pair<std::string_view, std::string_view> FuzzScript::splitWord(std::string_view argument) {
    const std::size_t blank = argument.find(' ');
    if (blank == std::string_view::npos) {
        return {argument, {}};
    }
    // Only the first blank separates; further ones belong to the rest. A blank at the very end
    // gives an empty rest.
    return {argument.substr(0, blank), argument.substr(blank + 1)};
}

std::u16string FuzzScript::text(std::string_view argument) {
    std::u16string out;
    std::size_t position = 0;
    while (position < argument.size()) {
        // Unsigned, because a plain char may be negative and would then never reach 0x80.
        const auto byte = static_cast<std::uint8_t>(argument[position]);
        if (byte == '\\') {
            long value = 0;
            bool isCodeUnit = false;
            if (const std::size_t length = readEscape(argument, position, value, isCodeUnit)) {
                out.push_back(static_cast<char16_t>(value));
                position += length;
                continue;
            }
        }
        if (byte >= 0x80) {
            char32_t codePoint = 0;
            if (const std::size_t length = kit::readUtf8Lenient(argument, position, codePoint)) {
                kit::appendUtf16(out, codePoint);
                position += length;
                continue;
            }
        }
        // Also reached by a backslash that starts no escape and by a byte that starts no UTF-8
        // sequence; 0xE9 alone becomes U+00E9.
        out.push_back(static_cast<char16_t>(byte));
        ++position;
    }
    return out;
}

std::string FuzzScript::bytes(std::string_view argument) {
    std::string out;
    std::size_t position = 0;
    while (position < argument.size()) {
        if (argument[position] == '\\') {
            long value = 0;
            bool isCodeUnit = false;
            if (const std::size_t length = readEscape(argument, position, value, isCodeUnit)) {
                if (isCodeUnit) {
                    kit::appendUtf8(out, static_cast<char32_t>(value));
                } else {
                    out.push_back(static_cast<char>(value));
                }
                position += length;
                continue;
            }
        }
        out.push_back(argument[position]);
        ++position;
    }
    return out;
}

}  // namespace pellar::fuzz
