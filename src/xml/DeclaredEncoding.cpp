/*
 * Reads the encoding name out of an XML declaration by plain text search and sorts it into a
 * class, without a parser. Both overloads run one template, over bytes or UTF-16 units: declared()
 * checks the opening and walks to the declaration's end, encodingValue() extracts each quoted name
 * in lower case, and classify() compares that with fixed spellings. No state is kept between
 * calls, and an encoding that cannot be read ends as other, not none.
 */
#include "xml/DeclaredEncoding.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <string>

namespace pellar::xmlservice {

namespace {

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

char lowerAscii(char32_t c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); }

template <typename Unit>
bool startsWith(std::basic_string_view<Unit> text, std::size_t at, std::string_view ascii) {
    // Testing the size against at first keeps the subtraction from wrapping around; a text that
    // ends inside the wanted word is no match.
    if (text.size() < at || text.size() - at < ascii.size()) {
        return false;
    }
    for (std::size_t i = 0; i < ascii.size(); ++i) {
        if (static_cast<char32_t>(text[at + i]) != static_cast<char32_t>(static_cast<unsigned char>(ascii[i]))) {
            return false;
        }
    }
    return true;
}

bool isOneOf(const std::string &name, std::initializer_list<std::string_view> names) {
    return std::ranges::any_of(names, [&name](std::string_view candidate) { return name == candidate; });
}

// "prefix" followed by one of the numbers of suffixes, as text: "iso-8859-" and 2.
bool isNumbered(const std::string &name, std::string_view prefix, std::initializer_list<int> numbers) {
    if (name.compare(0, prefix.size(), prefix) != 0) {
        return false;
    }
    // Compared as text, so "iso-8859-02" and "iso-8859-2x" match no number.
    const std::string suffix = name.substr(prefix.size());
    return std::ranges::any_of(numbers, [&suffix](int number) { return suffix == std::to_string(number); });
}

DeclaredEncoding classify(const std::string &name) {
    if (isOneOf(name, {"utf-8", "utf8", "us-ascii", "ascii"})) {
        return DeclaredEncoding::utf8;
    }
    if (isOneOf(name, {"iso-8859-1", "iso8859-1", "iso_8859-1", "latin1", "l1"})) {
        return DeclaredEncoding::latin1;
    }
    if (isOneOf(name, {"utf-16", "utf16", "utf-16le", "utf-16be"})) {
        return DeclaredEncoding::utf16;
    }
    // ISO-8859-1 has already returned as latin1, and 12 is not in the list, so "iso-8859-12" ends
    // as other.
    for (const std::string_view prefix : {"iso-8859-", "iso8859-", "iso_8859-"}) {
        if (isNumbered(name, prefix, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16})) {
            return DeclaredEncoding::singleByte;
        }
    }
    for (const std::string_view prefix : {"windows-", "cp"}) {
        if (isNumbered(name, prefix, {1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258})) {
            return DeclaredEncoding::singleByte;
        }
    }
    return DeclaredEncoding::other;
}

// The value of the encoding pseudo-attribute that starts at "encoding"; other when it
// cannot be read.
template <typename Unit>
DeclaredEncoding encodingValue(std::basic_string_view<Unit> text, std::size_t at) {
    at += 8;
    while (at < text.size() && isSpace(text[at])) {
        ++at;
    }
    if (at >= text.size() || text[at] != static_cast<Unit>('=')) {
        return DeclaredEncoding::other;
    }
    ++at;
    while (at < text.size() && isSpace(text[at])) {
        ++at;
    }
    if (at >= text.size() || (text[at] != static_cast<Unit>('"') && text[at] != static_cast<Unit>('\''))) {
        return DeclaredEncoding::other;
    }
    const Unit quote = text[at];
    std::string name;
    for (++at; at < text.size() && text[at] != quote; ++at) {
        const auto c = static_cast<char32_t>(text[at]);
        // Refusing units from 0x80 up keeps the narrowing in lowerAscii() lossless. The length
        // test runs before the append, so 41 characters still fit and a 42nd gives other, which
        // bounds the string when a quote never closes.
        if (c >= 0x80 || name.size() > 40) {
            return DeclaredEncoding::other;
        }
        name += lowerAscii(c);
    }
    // Running off the end means the closing quote is missing.
    return at < text.size() ? classify(name) : DeclaredEncoding::other;
}

template <typename Unit>
DeclaredEncoding declared(std::basic_string_view<Unit> text) {
    std::size_t at = 0;
    while (at < text.size() && isSpace(text[at])) {
        ++at;
    }
    // White space must follow, or a processing instruction such as "<?xml-stylesheet" would count
    // as a declaration.
    if (!startsWith(text, at, "<?xml") || at + 5 >= text.size() || !isSpace(text[at + 5])) {
        return DeclaredEncoding::none;
    }
    // Every "encoding" before the end counts: one that a parser would not take for the
    // pseudo-attribute makes the declaration malformed anyway.
    DeclaredEncoding found = DeclaredEncoding::none;
    for (at += 5; at < text.size() && !startsWith(text, at, "?>"); ++at) {
        if (startsWith(text, at, "encoding")) {
            const DeclaredEncoding value = encodingValue(text, at);
            // Names of one class agree: "utf-8" and then "ascii" stay utf8, while "utf-8" and then
            // "latin1" give other.
            if (found != DeclaredEncoding::none && value != found) {
                return DeclaredEncoding::other;
            }
            found = value;
        }
    }
    return found;
}

}  // namespace

DeclaredEncoding declaredEncoding(std::string_view text) { return declared(text); }
DeclaredEncoding declaredEncoding(std::u16string_view text) { return declared(text); }

}  // namespace pellar::xmlservice
