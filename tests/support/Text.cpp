/*
 * Converts between UTF-8 and UTF-16 one code point at a time: each loop decodes a code point, then
 * encodes it in the other form. Malformed input does not stop a conversion; a replacement is
 * written and reading resumes at the next byte or unit.
 */
#include "Text.h"

#include <cstdint>

namespace pellar::test {

namespace {

void appendCodePoint(std::u16string &out, std::uint32_t codePoint) {
    if (codePoint < 0x10000) {
        out.push_back(static_cast<char16_t>(codePoint));
    } else {
        // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give 0xD83D and its low ten bits,
        // 0x200, give 0xDE00.
        codePoint -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
    }
}

}  // namespace

std::u16string fromUtf8(std::string_view text) {
    std::u16string out;
    std::size_t at = 0;
    while (at < text.size()) {
        // Plain char may be signed, and a byte such as 0xE2 would then be negative and pass the
        // test for ASCII.
        const auto lead = static_cast<unsigned char>(text[at]);
        int extra = 0;
        std::uint32_t codePoint = 0;
        if (lead < 0x80) {
            codePoint = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            codePoint = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            codePoint = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            codePoint = lead & 0x07u;
        } else {
            // A continuation byte with no lead before it, or a byte from 0xF8 up, cannot start a
            // sequence.
            out.push_back(u'\uFFFD');
            ++at;
            continue;
        }
        // The last byte of the sequence is at + extra, so this must hold before the loop reads: E2
        // 82 AC passes with 2 < 3, but E2 82 alone fails.
        bool valid = at + static_cast<std::size_t>(extra) < text.size();
        for (int i = 1; valid && i <= extra; ++i) {
            const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
            valid = (next & 0xC0) == 0x80;
            // Each byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            codePoint = (codePoint << 6) | (next & 0x3Fu);
        }
        if (!valid || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            // Steps over the lead byte only, so the bytes after it are read afresh: C3 41 gives
            // U+FFFD and then "A".
            ++at;
            continue;
        }
        appendCodePoint(out, codePoint);
        at += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string toUtf8(std::u16string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        std::uint32_t codePoint = text[at];
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 &&
            text[at + 1] <= 0xDFFF) {
            // The reverse of the split above: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[at + 1] - 0xDC00u);
            // Passes the low surrogate just used; the loop's own step passes the high one.
            ++at;
        } else if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
            out.push_back('?');
            continue;
        }
        if (codePoint < 0x80) {
            out.push_back(static_cast<char>(codePoint));
        } else if (codePoint < 0x800) {
            // U+00E9 becomes C3 A9: the top bits, 3, go in the lead and the low six, 0x29, in the
            // next byte.
            out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
            out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        } else if (codePoint < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
            out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
            out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
        }
    }
    return out;
}

}  // namespace pellar::test
