/*
 * Reads one attribute out of serialised markup without an XML parser. startTagAttribute steps over
 * the element's name, then walks the attributes from left to right, finding each one's name,
 * quotes and raw value. The first whose name matches goes to decodeValue, which copies plain
 * characters and hands each reference to appendReference. A failure at any stage comes back as
 * false and leaves the caller's value as it was.
 */
#include "xml/windows/StartTagAttribute.h"

#include <cstddef>

namespace pellar::xmlservice {

namespace {

constexpr std::size_t npos = std::u16string_view::npos;

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

std::size_t skipSpace(std::u16string_view text, std::size_t position) {
    while (position < text.size() && isSpace(text[position])) {
        ++position;
    }
    return position;
}

// The code point that a character reference's digits name; 0 when they name none.
char32_t codePointOf(std::u16string_view digits) {
    // XML takes only a lower-case x as the hex marker, though the digits after it may be in either
    // case. "x41" gives 4, then 4 * 16 + 1 = 65.
    const bool hex = !digits.empty() && digits[0] == u'x';
    char32_t code = 0;
    for (std::size_t i = hex ? 1 : 0; i < digits.size(); ++i) {
        const char16_t c = digits[i];
        const int digit = c >= u'0' && c <= u'9'          ? c - u'0'
                          : hex && c >= u'a' && c <= u'f' ? c - u'a' + 10
                          : hex && c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                          : -1;
        // Testing code before the multiplication keeps it within 32 bits however many digits
        // follow: it reaches 0x10FFFF * 16 + 15 at most before the next round or the final return
        // rejects it.
        if (digit < 0 || code > 0x10FFFF) {
            return 0;
        }
        code = code * (hex ? 16 : 10) + static_cast<char32_t>(digit);
    }
    return code <= 0x10FFFF ? code : 0;
}

void appendCodePoint(char32_t code, std::u16string &text) {
    if (code < 0x10000) {
        text += static_cast<char16_t>(code);
        return;
    }
    code -= 0x10000;
    // The upper ten bits go into the high surrogate, the lower ten into the low one: U+1F600
    // leaves 0xF600, which gives 0xD83D and 0xDE00.
    text += static_cast<char16_t>(0xD800 + (code >> 10));
    text += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

// Appends the text of one reference (its name between "&" and ";"); false when it is
// none that a serialised value holds.
bool appendReference(std::u16string_view name, std::u16string &text) {
    struct Predefined {
        std::u16string_view name;
        char16_t character;
    };
    for (const Predefined &entity : {Predefined{u"amp", u'&'}, Predefined{u"lt", u'<'}, Predefined{u"gt", u'>'},
                                     Predefined{u"quot", u'"'}, Predefined{u"apos", u'\''}}) {
        if (name == entity.name) {
            text += entity.character;
            return true;
        }
    }
    const char32_t code = name.size() > 1 && name[0] == u'#' ? codePointOf(name.substr(1)) : 0;
    if (code == 0) {
        return false;
    }
    appendCodePoint(code, text);
    return true;
}

bool decodeValue(std::u16string_view raw, std::u16string &value) {
    std::u16string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != u'&') {
            text += raw[i];
            continue;
        }
        const std::size_t end = raw.find(u';', i);
        if (end == npos || !appendReference(raw.substr(i + 1, end - i - 1), text)) {
            return false;
        }
        i = end;
    }
    // Assigned only once the whole value is decoded, so a bad reference late in it leaves no half
    // text behind.
    value = std::move(text);
    return true;
}

}  // namespace

bool startTagAttribute(std::u16string_view markup, std::u16string_view name, std::u16string &value) {
    if (markup.empty() || markup[0] != u'<') {
        return false;
    }
    std::size_t position = 1;
    while (position < markup.size() && !isSpace(markup[position]) && markup[position] != u'>' &&
           markup[position] != u'/') {
        ++position;  // the element's name
    }
    for (;;) {
        position = skipSpace(markup, position);
        const std::size_t equals = markup.find(u'=', position);
        // The tag's end is tested at position, not searched for, because a quoted value may itself
        // hold > or /. An equals sign found beyond the tag does no harm: position then stands on
        // the tag's end.
        if (position >= markup.size() || markup[position] == u'>' || markup[position] == u'/' || equals == npos) {
            return false;
        }
        std::u16string_view attribute = markup.substr(position, equals - position);
        while (!attribute.empty() && isSpace(attribute.back())) {
            attribute.remove_suffix(1);
        }
        const std::size_t open = skipSpace(markup, equals + 1);
        if (open >= markup.size() || (markup[open] != u'"' && markup[open] != u'\'')) {
            return false;
        }
        const std::size_t close = markup.find(markup[open], open + 1);
        if (close == npos) {
            return false;
        }
        if (attribute == name) {
            return decodeValue(markup.substr(open + 1, close - open - 1), value);
        }
        position = close + 1;
    }
}

}  // namespace pellar::xmlservice
