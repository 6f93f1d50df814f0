/*
 * Checks names and texts before they go into markup. Both checks cut the text at its first NUL and
 * walk it with nextCodePoint, which joins surrogate pairs. The cut keeps a real NUL out, so a 0
 * from the walk means only a lone surrogate: isWellFormedUtf16 tests for it directly, while
 * isXmlName rejects it because 0 lies in none of the name ranges.
 */
#include "xml/windows/XmlTextRules.h"

#include <cstddef>
#include <string_view>

#include "platform/TextCodec.h"

namespace pellar::xmlservice {

namespace {

bool inRange(char32_t c, char32_t low, char32_t high) { return c >= low && c <= high; }

bool isNameStart(char32_t c) {
    // The gaps between the ranges matter: 0xD7 and 0xF7, the multiplication and division signs,
    // and 0x37E, the Greek question mark, may not stand in a name.
    return c == U':' || c == U'_' || inRange(c, U'A', U'Z') || inRange(c, U'a', U'z') || inRange(c, 0xC0, 0xD6) ||
           inRange(c, 0xD8, 0xF6) || inRange(c, 0xF8, 0x2FF) || inRange(c, 0x370, 0x37D) || inRange(c, 0x37F, 0x1FFF) ||
           inRange(c, 0x200C, 0x200D) || inRange(c, 0x2070, 0x218F) || inRange(c, 0x2C00, 0x2FEF) ||
           inRange(c, 0x3001, 0xD7FF) || inRange(c, 0xF900, 0xFDCF) || inRange(c, 0xFDF0, 0xFFFD) ||
           inRange(c, 0x10000, 0xEFFFF);
}

bool isNameCharacter(char32_t c) {
    return isNameStart(c) || c == U'-' || c == U'.' || inRange(c, U'0', U'9') || c == 0xB7 ||
           inRange(c, 0x300, 0x36F) || inRange(c, 0x203F, 0x2040);
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The code point at position (advancing it), or 0 for a surrogate out of its pair.
char32_t nextCodePoint(std::u16string_view text, std::size_t &position) {
    const char16_t unit = text[position++];
    if (isHighSurrogate(unit)) {
        if (position < text.size() && isLowSurrogate(text[position])) {
            const char16_t low = text[position++];
            // Each half carries ten bits: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600.
            return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (static_cast<char32_t>(low) - 0xDC00);
        }
        return 0;
    }
    return isLowSurrogate(unit) ? 0 : unit;
}

}  // namespace

bool isXmlName(const std::u16string &name) {
    const std::u16string_view text = upToFirstNul(name);
    std::size_t position = 0;
    bool first = true;
    while (position < text.size()) {
        const char32_t c = nextCodePoint(text, position);
        if (first ? !isNameStart(c) : !isNameCharacter(c)) {
            return false;
        }
        first = false;
    }
    // Still true when the text was empty or began with a NUL; such a name is refused.
    return !first;
}

bool isWellFormedUtf16(const std::u16string &text) {
    const std::u16string_view whole = upToFirstNul(text);
    std::size_t position = 0;
    while (position < whole.size()) {
        if (nextCodePoint(whole, position) == 0) {
            return false;
        }
    }
    return true;
}

}  // namespace pellar::xmlservice
