#include "platform/TextCodec.h"

#include <cstdint>

namespace pellar {

namespace {

constexpr char16_t replacementCharacter = u'\uFFFD';

bool isHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Writes codePoint as UTF-8 at out; returns the end of what it wrote.
char *writeUtf8(char32_t codePoint, char *out) {
    if (codePoint < 0x80) {
        *out++ = static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        *out++ = static_cast<char>(0xC0 | (codePoint >> 6));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (codePoint >> 12));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (codePoint >> 18));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (codePoint & 0x3F));
    }
    return out;
}

// Writes codePoint as UTF-16 at out; returns the end of what it wrote.
char16_t *writeUtf16(char32_t codePoint, char16_t *out) {
    if (codePoint < 0x10000) {
        *out++ = static_cast<char16_t>(codePoint);
    } else {
        codePoint -= 0x10000;
        *out++ = static_cast<char16_t>(0xD800 + (codePoint >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    }
    return out;
}

// The UTF-8 length of text, or npos when it holds an unpaired surrogate.
std::size_t utf8Length(std::u16string_view text) {
    std::size_t length = 0;
    const char16_t *at = text.data();
    const char16_t *const end = at + text.size();
    while (at < end) {
        const char32_t unit = *at++;
        if (unit < 0x80) {
            length += 1;
        } else if (unit < 0x800) {
            length += 2;
        } else if (isHighSurrogate(unit)) {
            if (at == end || !isLowSurrogate(*at)) {
                return std::u16string_view::npos;
            }
            ++at;
            length += 4;
        } else if (isLowSurrogate(unit)) {
            return std::u16string_view::npos;
        } else {
            length += 3;
        }
    }
    return length;
}

// Decodes one UTF-8 sequence starting at text[position]. On success returns the number
// of bytes and sets codePoint; on an ill-formed sequence returns 0 and sets the length
// of its maximal subpart (at least 1) in skip.
std::size_t decodeSequence(std::string_view text, std::size_t position, char32_t &codePoint, std::size_t &skip) {
    const auto byteAt = [&](std::size_t index) { return static_cast<std::uint8_t>(text[index]); };
    const std::uint8_t lead = byteAt(position);
    skip = 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no encoded surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
        low = lead == 0xF0 ? 0x90 : 0x80;   // no overlong forms
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    for (std::size_t index = 1; index < length; ++index) {
        if (position + index >= text.size()) {
            return 0;
        }
        const std::uint8_t next = byteAt(position + index);
        if (next < low || next > high) {
            return 0;
        }
        low = 0x80;
        high = 0xBF;
        codePoint = (codePoint << 6) | (next & 0x3Fu);
        skip = index + 1;
    }
    return length;
}

// Appends text to output; stops with false at the first ill-formed sequence unless
// lossy, which puts U+FFFD in its place. Each unit of output takes at least one byte of
// text, so the output is sized once.
template <bool lossy>
bool convertUtf8(std::string_view text, std::u16string &output) {
    const std::size_t before = output.size();
    output.resize(before + text.size());
    char16_t *out = output.data() + before;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(text.data());
    std::size_t position = 0;
    bool wellFormed = true;
    while (position < text.size()) {
        // Runs of ASCII are the common case of every payload.
        if (bytes[position] < 0x80) {
            *out++ = bytes[position++];
            continue;
        }
        char32_t codePoint = 0;
        std::size_t skip = 1;
        const std::size_t length = decodeSequence(text, position, codePoint, skip);
        if (length == 0) {
            if constexpr (!lossy) {
                wellFormed = false;
                break;
            }
            *out++ = replacementCharacter;
            position += skip;
            continue;
        }
        out = writeUtf16(codePoint, out);
        position += length;
    }
    output.resize(static_cast<std::size_t>(out - output.data()));
    return wellFormed;
}

}  // namespace

bool utf16ToUtf8(std::u16string_view text, std::string &output) {
    output.clear();
    // Most payloads are ASCII throughout: one narrowing pass, and the general path only
    // from the first unit that is not.
    output.resize(text.size());
    std::size_t ascii = 0;
    while (ascii < text.size() && text[ascii] < 0x80) {
        output[ascii] = static_cast<char>(text[ascii]);
        ++ascii;
    }
    if (ascii == text.size()) {
        return true;
    }
    output.clear();
    const std::size_t length = utf8Length(text);
    if (length == std::u16string_view::npos) {
        return false;
    }
    output.resize(length);
    char *out = output.data();
    const char16_t *at = text.data();
    const char16_t *const end = at + text.size();
    while (at < end) {
        char32_t unit = *at++;
        if (unit < 0x80) {
            *out++ = static_cast<char>(unit);
            continue;
        }
        if (isHighSurrogate(unit)) {  // paired: utf8Length checked
            unit = 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(*at++) - 0xDC00);
        }
        out = writeUtf8(unit, out);
    }
    return true;
}

bool utf16ToUtf8UpToFirstNul(std::u16string_view text, std::string &output) {
    output.resize(text.size());
    std::size_t ascii = 0;
    while (ascii < text.size() && text[ascii] < 0x80 && text[ascii] != 0) {
        output[ascii] = static_cast<char>(text[ascii]);
        ++ascii;
    }
    if (ascii == text.size() || text[ascii] == 0) {
        output.resize(ascii);
        return true;
    }
    return utf16ToUtf8(text.substr(0, text.find(u'\0', ascii)), output);
}

bool utf8ToUtf16(std::string_view text, std::u16string &output) {
    output.clear();
    if (!convertUtf8<false>(text, output)) {
        output.clear();
        return false;
    }
    return true;
}

bool isValidUtf8(std::string_view text) {
    std::size_t position = 0;
    while (position < text.size()) {
        if (static_cast<std::uint8_t>(text[position]) < 0x80) {
            ++position;
            continue;
        }
        char32_t codePoint = 0;
        std::size_t skip = 1;
        const std::size_t length = decodeSequence(text, position, codePoint, skip);
        if (length == 0) {
            return false;
        }
        position += length;
    }
    return true;
}

void appendUtf8AsUtf16Lossy(std::string_view text, std::u16string &output) { convertUtf8<true>(text, output); }

}  // namespace pellar
