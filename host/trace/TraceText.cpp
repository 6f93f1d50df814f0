/*
 * Converts between UTF-16, UTF-8 and code points for the trace, keeping lone surrogates, and finds
 * where a text can be cut.
 */
#include "trace/TraceText.h"

#include "kit/Utf.h"

namespace pellar::host {
namespace {

bool isHigh(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLow(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::string TraceText::from(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t unit = text[i];
        if (isHigh(unit) && i + 1 < text.size() && isLow(text[i + 1])) {
            char32_t low = text[++i];
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            kit::appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else {
            // A lone surrogate keeps its three-byte form (see TraceText.h).
            kit::appendUtf8(out, unit);
        }
    }
    return out;
}

char32_t TraceText::next(std::string_view text, std::size_t &i) {
    char32_t cp = 0;
    const std::size_t length = kit::readUtf8Lenient(text, i, cp);
    // Moves at least one byte even on invalid input, so a caller's loop ends.
    i += length == 0 ? 1 : length;
    return length == 0 ? char32_t{0xFFFD} : cp;
}

std::size_t TraceText::cutPoint(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return text.size();
    }
    std::size_t cut = limit;
    // For bytes 61 C3 A9 and limit 2, text[2] is a continuation byte, so the cut moves back to 1.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;  // text[cut] continues a sequence: the cut goes before its start
    }
    return cut;
}

}  // namespace pellar::host
