#include "clients/WebAddress.h"

#include <cstddef>
#include <cstdint>

namespace pellar {

namespace {

bool isControl(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

bool isSchemeCharacter(char16_t c) {
    return isAsciiLetter(c) || (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
}

bool equalsIgnoringCase(std::u16string_view text, std::u16string_view lowerCase) {
    if (text.size() != lowerCase.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c =
            text[i] >= u'A' && text[i] <= u'Z' ? static_cast<char16_t>(text[i] + (u'a' - u'A')) : text[i];
        if (c != lowerCase[i]) {
            return false;
        }
    }
    return true;
}

bool keptAsIs(char16_t c) {
    if (c <= 0x20 || c >= 0x7F) {
        return false;
    }
    return c != u'"' && c != u'#' && c != u'&' && c != u'<' && c != u'>';
}

void appendEscapedByte(std::u16string &address, std::uint32_t byte) {
    constexpr const char16_t *hex = u"0123456789ABCDEF";
    address += u'%';
    address += hex[(byte >> 4) & 0xF];
    address += hex[byte & 0xF];
}

void appendEscapedCodePoint(std::u16string &address, std::uint32_t point) {
    if (point < 0x80) {
        appendEscapedByte(address, point);
    } else if (point < 0x800) {
        appendEscapedByte(address, 0xC0 | (point >> 6));
        appendEscapedByte(address, 0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        appendEscapedByte(address, 0xE0 | (point >> 12));
        appendEscapedByte(address, 0x80 | ((point >> 6) & 0x3F));
        appendEscapedByte(address, 0x80 | (point & 0x3F));
    } else {
        appendEscapedByte(address, 0xF0 | (point >> 18));
        appendEscapedByte(address, 0x80 | ((point >> 12) & 0x3F));
        appendEscapedByte(address, 0x80 | ((point >> 6) & 0x3F));
        appendEscapedByte(address, 0x80 | (point & 0x3F));
    }
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The code point that starts at value[at], and how many UTF-16 units it takes.
std::uint32_t codePointAt(std::u16string_view value, std::size_t at, std::size_t &units) {
    const char16_t c = value[at];
    units = 1;
    if (isHighSurrogate(c) && at + 1 < value.size() && isLowSurrogate(value[at + 1])) {
        units = 2;
        return 0x10000 + ((static_cast<std::uint32_t>(c) - 0xD800) << 10) + (value[at + 1] - 0xDC00);
    }
    if (isHighSurrogate(c) || isLowSurrogate(c)) {
        return 0xFFFD;
    }
    return c;
}

}  // namespace

std::u16string_view schemeOf(std::u16string_view address) {
    if (address.empty() || !isAsciiLetter(address[0])) {
        return {};
    }
    std::size_t end = 1;
    while (end < address.size() && isSchemeCharacter(address[end])) {
        ++end;
    }
    return end < address.size() && address[end] == u':' ? address.substr(0, end) : std::u16string_view();
}

BaseVerdict judgeBaseAddress(std::u16string_view base) {
    const std::u16string_view scheme = schemeOf(base);
    if (!equalsIgnoringCase(scheme, u"https") && !equalsIgnoringCase(scheme, u"http")) {
        return BaseVerdict::OtherScheme;
    }
    for (const char16_t c : base) {
        if (isControl(c)) {
            return BaseVerdict::ControlCharacter;
        }
    }
    return BaseVerdict::Usable;
}

void appendQueryValue(std::u16string &address, std::u16string_view value) {
    address.reserve(address.size() + value.size());
    for (std::size_t at = 0; at < value.size();) {
        if (keptAsIs(value[at])) {
            address += value[at++];
            continue;
        }
        std::size_t units = 1;
        appendEscapedCodePoint(address, codePointAt(value, at, units));
        at += units;
    }
}

}  // namespace pellar
