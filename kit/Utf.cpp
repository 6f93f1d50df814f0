/*
 * Converts between the encodings one code point at a time: toUtf16 passes what decodeAt reads to
 * appendUtf16, and toUtf8 joins surrogate pairs and passes them to appendUtf8. decodeAt turns each
 * bad part into U+FFFD, whereas readUtf8Lenient reports a bad sequence as 0 and lets surrogates
 * through. The path functions go by way of UTF-8, and nothing here keeps state between calls.
 */
#include "kit/Utf.h"

#include <cstdint>

namespace pellar::kit {
namespace {

constexpr char32_t replacementCharacter = 0xFFFD;

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// What a lead byte starts: the sequence's length, its payload bits, and the range its
// second byte must lie in (narrower after some leads, which rules out overlong forms,
// encoded surrogates and values above U+10FFFF in one test). Length 0: no lead byte.
struct Lead {
    std::size_t length;
    char32_t bits;
    std::uint8_t secondLow;
    std::uint8_t secondHigh;
};

Lead leadOf(std::uint8_t byte) {
    if (byte < 0x80) {
        return {1, byte, 0, 0};
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
        return {2, byte & 0x1Fu, 0x80, 0xBF};
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        // E0 A0 80 is U+0800, the first value that needs three bytes; ED 9F BF is U+D7FF, the last
        // one before the surrogates.
        return {3, byte & 0x0Fu, std::uint8_t(byte == 0xE0 ? 0xA0 : 0x80), std::uint8_t(byte == 0xED ? 0x9F : 0xBF)};
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        // F0 90 80 80 is U+10000 and F4 8F BF BF is U+10FFFF, the two ends of the four-byte range.
        return {4, byte & 0x07u, std::uint8_t(byte == 0xF0 ? 0x90 : 0x80), std::uint8_t(byte == 0xF4 ? 0x8F : 0xBF)};
    }
    return {0, 0, 0, 0};
}

// Decodes the sequence at text[at] and advances at past it. An ill-formed one gives
// U+FFFD and is passed over as far as it could have started a sequence (at least one
// byte): the replacement that text readers of the platforms make too.
char32_t decodeAt(std::string_view text, std::size_t &at) {
    // The caller ensures at < text.size(). Stepping past the lead before any test means that each
    // call makes progress, which the loop in toUtf16 needs to end.
    const Lead lead = leadOf(static_cast<std::uint8_t>(text[at++]));
    if (lead.length == 0) {
        return replacementCharacter;
    }
    char32_t codePoint = lead.bits;
    std::uint8_t low = lead.secondLow;
    std::uint8_t high = lead.secondHigh;
    for (std::size_t k = 1; k < lead.length; ++k) {
        if (at >= text.size()) {
            return replacementCharacter;
        }
        const auto next = static_cast<std::uint8_t>(text[at]);
        // The offending byte is not consumed, so the next call reads it as a lead: E2 82 41 gives
        // U+FFFD and then "A".
        if (next < low || next > high) {
            return replacementCharacter;
        }
        codePoint = (codePoint << 6) | (next & 0x3Fu);
        ++at;
        // Only the second byte has a narrowed range; later ones may be any continuation byte.
        low = 0x80;
        high = 0xBF;
    }
    return codePoint;
}

}  // namespace

void appendUtf16(std::u16string &out, char32_t codePoint) {
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    // U+1F600 leaves the offset 0xF600: its upper ten bits, 0x3D, give D83D and its lower ten,
    // 0x200, give DE00.
    const char32_t offset = codePoint - 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
}

void appendUtf8(std::string &out, char32_t codePoint) {
    const auto put = [&out](char32_t byte) { out.push_back(static_cast<char>(byte)); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0 | (codePoint >> 6));
        put(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        // U+20AC splits into 2, 02 and 2C, written as E2 82 AC.
        put(0xE0 | (codePoint >> 12));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    } else {
        put(0xF0 | (codePoint >> 18));
        put(0x80 | ((codePoint >> 12) & 0x3F));
        put(0x80 | ((codePoint >> 6) & 0x3F));
        put(0x80 | (codePoint & 0x3F));
    }
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t unit = text[i];
        // The bound is tested before text[i + 1] is read, so a high surrogate at the very end
        // counts as unpaired.
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // The increment consumes the low half, so the loop goes on after the pair. D83D DE00
            // gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[++i] - 0xDC00u));
        } else {
            appendUtf8(out, isHighSurrogate(unit) || isLowSurrogate(unit) ? replacementCharacter : unit);
        }
    }
    return out;
}

std::u16string toUtf16(std::string_view text) {
    std::u16string out;
    // Enough for the whole result: a sequence yields at most one unit per byte, and four bytes
    // yield two.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        appendUtf16(out, decodeAt(text, at));
    }
    return out;
}

// The caller ensures position < text.size(). On a return of 0, codePoint keeps its old value.
std::size_t readUtf8Lenient(std::string_view text, std::size_t position, char32_t &codePoint) {
    const auto lead = static_cast<std::uint8_t>(text[position]);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
    } else {
        return 0;
    }
    if (position + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[position + i]);
        if ((next & 0xC0u) != 0x80u) {
            return 0;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    // Range is checked on the decoded value, not on the second byte as in decodeAt. E0 80 80
    // decodes to 0 and is refused as overlong, F4 90 80 80 gives 0x110000 and is refused as too
    // large, but ED A0 80 passes as the surrogate D800.
    const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (value < minimum || value > 0x10FFFF) {
        return 0;
    }
    codePoint = value;
    return length;
}

std::size_t lengthOf(const char16_t *text) {
    if (text == nullptr) {
        return 0;
    }
    std::size_t length = 0;
    while (text[length] != u'\0') {
        ++length;
    }
    return length;
}

// The string constructor must not get a null pointer, so null is swapped for an empty literal with
// length 0.
std::u16string copyOf(const char16_t *text) { return std::u16string(text == nullptr ? u"" : text, lengthOf(text)); }

std::filesystem::path pathFromUtf8(std::string_view text) {
    // The path's char8_t constructor reads UTF-8 on every platform; a plain char one
    // would read the Windows code page.
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::filesystem::path pathFromUtf16(std::u16string_view text) { return pathFromUtf8(toUtf8(text)); }

std::string pathToUtf8(const std::filesystem::path &path) {
    const std::u8string bytes = path.u8string();
    return std::string(bytes.begin(), bytes.end());
}

std::u16string pathToUtf16(const std::filesystem::path &path) { return toUtf16(pathToUtf8(path)); }

}  // namespace pellar::kit
