/*
 * Converts text between UTF-8 and UTF-16, and builds paths and reads files on top of that.
 * Malformed input never fails: each broken piece becomes U+FFFD and decoding goes on behind it.
 * Converting there and back is therefore lossless only for well-formed text. The path functions go
 * through UTF-8 in both directions.
 */
#include "Utf.h"

#include <fstream>
#include <sstream>

namespace pellar::host {
namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

// Writes one to four bytes, depending on the size of cp. U+20AC takes the third branch and gives
// E2 82 AC. The value is not checked here; toUtf8 passes neither surrogates nor values above
// 0x10FFFF.
void appendUtf8(std::string &out, char32_t cp) {
    auto put = [&out](unsigned value) { out.push_back(static_cast<char>(value)); };
    if (cp < 0x80) {
        put(static_cast<unsigned>(cp));
    } else if (cp < 0x800) {
        put(0xC0u | static_cast<unsigned>(cp >> 6));
        put(0x80u | static_cast<unsigned>(cp & 0x3F));
    } else if (cp < 0x10000) {
        put(0xE0u | static_cast<unsigned>(cp >> 12));
        put(0x80u | static_cast<unsigned>((cp >> 6) & 0x3F));
        put(0x80u | static_cast<unsigned>(cp & 0x3F));
    } else {
        put(0xF0u | static_cast<unsigned>(cp >> 18));
        put(0x80u | static_cast<unsigned>((cp >> 12) & 0x3F));
        put(0x80u | static_cast<unsigned>((cp >> 6) & 0x3F));
        put(0x80u | static_cast<unsigned>(cp & 0x3F));
    }
}

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Decodes one UTF-8 sequence starting at text[i]; advances i past what it consumed.
char32_t decodeUtf8(std::string_view text, std::size_t &i) {
    // i must be inside the text. The cast matters where char is signed: a byte from 0x80 up would
    // turn negative and fall below the test for plain ASCII.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) {
        return lead;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        // minimum is the smallest value that needs this length. It exposes overlong forms: C0 80
        // decodes to 0, which is below 0x80 and is refused.
        extra = 1, cp = lead & 0x1Fu, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0Fu, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07u, minimum = 0x10000;
    } else {
        return replacementCharacter;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed. E2 41 gives U+FFFD, and the next call
        // reads 41 as the letter A.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            return replacementCharacter;
        }
        cp = (cp << 6) | (static_cast<unsigned char>(text[i++]) & 0x3Fu);
    }
    if (cp < minimum || cp > 0x10FFFF || isHighSurrogate(cp) || isLowSurrogate(cp)) {
        return replacementCharacter;
    }
    return cp;
}

} // namespace

// Values from 0x10000 up are split into a surrogate pair: for 0x1F600, v is 0xF600 and the units
// are D83D and DE00. cp must not exceed 0x10FFFF.
void appendUtf16(std::u16string &out, char32_t cp) {
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        char32_t v = cp - 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    }
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        // The length check comes before the look at the next unit, so a high surrogate at the very
        // end counts as unpaired. D83D DE00 combines to 0x1F600, and the extra ++i skips the low
        // half.
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            char32_t low = text[++i];
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, replacementCharacter);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        appendUtf16(out, decodeUtf8(text, i));
    }
    return out;
}

// Counts units up to the terminator, not characters. The text has to be terminated, or the loop
// runs past its end.
std::size_t lengthOf(const char16_t *text) {
    if (text == nullptr) {
        return 0;
    }
    std::size_t n = 0;
    while (text[n] != u'\0') {
        ++n;
    }
    return n;
}

std::u16string copyOf(const char16_t *text) { return text == nullptr ? std::u16string() : std::u16string(text, lengthOf(text)); }

// A path built from char8_t is read as UTF-8 on every platform. Built from plain char, it would
// depend on the platform's narrow encoding.
std::filesystem::path pathFromUtf8(std::string_view text) {
    std::u8string u8;
    u8.reserve(text.size());
    for (char c : text) {
        u8.push_back(static_cast<char8_t>(c));
    }
    return std::filesystem::path(u8);
}

std::filesystem::path pathFromUtf16(std::u16string_view text) { return pathFromUtf8(toUtf8(text)); }

std::string pathToUtf8(const std::filesystem::path &path) {
    std::u8string u8 = path.u8string();
    std::string out;
    out.reserve(u8.size());
    for (char8_t c : u8) {
        out.push_back(static_cast<char>(c));
    }
    return out;
}

std::u16string pathToUtf16(const std::filesystem::path &path) { return toUtf16(pathToUtf8(path)); }

// Binary mode keeps line endings as they are in the file. nullopt means that the file could not be
// opened; an empty file gives an empty string.
std::optional<std::string> readFileBytes(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

} // namespace pellar::host
