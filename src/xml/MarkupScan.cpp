#include "xml/MarkupScan.h"

#include <algorithm>
#include <array>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pellar::xmlservice {

namespace {

bool inRange(char32_t c, char32_t low, char32_t high) { return c >= low && c <= high; }

// A character that XML cannot carry ends a comment, CDATA section or instruction for
// the parser, which may then read on from there.
bool isXmlUnit(char32_t unit) {
    return unit >= 0x20 ? unit != 0xFFFE && unit != 0xFFFF : unit == '\t' || unit == '\n' || unit == '\r';
}

bool isAsciiNameStart(char32_t c) { return c == ':' || c == '_' || inRange(c, 'A', 'Z') || inRange(c, 'a', 'z'); }

// A name start character of XML 1.0 above ASCII; a high surrogate stands for the
// characters of its pair (name starts up to U+EFFFF).
bool isNameStartAboveAscii(char32_t c) {
    return inRange(c, 0xC0, 0xD6) || inRange(c, 0xD8, 0xF6) || inRange(c, 0xF8, 0x2FF) || inRange(c, 0x370, 0x37D) ||
           inRange(c, 0x37F, 0x1FFF) || inRange(c, 0x200C, 0x200D) || inRange(c, 0x2070, 0x218F) ||
           inRange(c, 0x2C00, 0x2FEF) || inRange(c, 0x3001, 0xD7FF) || inRange(c, 0xD800, 0xDB7F) ||
           inRange(c, 0xF900, 0xFDCF) || inRange(c, 0xFDF0, 0xFFFD);
}

constexpr std::string_view cdataToken = "[CDATA[";
constexpr std::size_t cdataTokenLength = cdataToken.size();

#if defined(__SSE2__)
// Sixteen units at a time: packed to bytes with unsigned saturation, every unit above
// ASCII becomes 0 or a byte above 0x7F (a signed byte below 0x20, as the controls and
// NUL are); the ASCII units become their own bytes, ready to be stored.
constexpr int blockUnits = 16;

__m128i bytesOf(const char16_t *units) {
    const auto *const words = reinterpret_cast<const __m128i *>(units);
    return _mm_packus_epi16(_mm_loadu_si128(words), _mm_loadu_si128(words + 1));
}

__m128i equal(__m128i bytes, char unit) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(unit)); }

// A bit for each unit of the block that may change the state of a start tag, a quoted
// value or text: the units of a tag, the controls, NUL and every unit above ASCII.
unsigned markupBits(__m128i bytes) {
    const __m128i quotes = _mm_or_si128(equal(bytes, '"'), equal(bytes, '\''));
    const __m128i ends = _mm_or_si128(_mm_or_si128(equal(bytes, '<'), equal(bytes, '>')), equal(bytes, '/'));
    const __m128i others = _mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20)), equal(bytes, '='));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(others, _mm_or_si128(quotes, ends))));
}
#endif

}  // namespace

const char16_t *MarkupScan::narrowAscii(const char16_t *begin, const char16_t *end, char *out) {
#if defined(__SSE2__)
    const char16_t *const first = begin;
    for (; end - begin >= blockUnits; begin += blockUnits, out += blockUnits) {
        const int read = narrowBlock(begin, out, blockUnits, 0);
        if (read < blockUnits) {
            return begin + read;
        }
    }
    if (begin == end) {
        return end;
    }
    const auto count = static_cast<int>(end - begin);
    if (begin - first >= blockUnits - count) {
        // The last units, as the end of a block whose first units were read already.
        const int read = narrowBlock(end - blockUnits, out + count - blockUnits, blockUnits, blockUnits - count);
        return end - blockUnits + read;
    }
    // A text shorter than a block, filled out with a unit that changes nothing.
    std::array<char16_t, blockUnits> units{};
    std::array<char, blockUnits> bytes{};
    std::fill(std::copy(begin, end, units.begin()), units.end(), u'a');
    const int read = narrowBlock(units.data(), bytes.data(), count, 0);
    std::copy_n(bytes.begin(), read, out);
    return begin + read;
#else
    for (; begin != end && *begin != 0 && *begin < 0x80; ++begin, ++out) {
        *out = static_cast<char>(*begin);
        step(*begin);
    }
    return begin;
#endif
}

#if defined(__SSE2__)
// Reads the units of a block of sixteen from from to count as step() would, and writes
// the bytes of all sixteen to out; returns where it stopped (count when it did not).
// In text, a start tag and a quoted value only the units markupBits marks are stepped
// (the others change nothing, but for ending what a "/" began); in the other states,
// every unit.
int MarkupScan::narrowBlock(const char16_t *units, char *out, int count, int from) {
    const __m128i bytes = bytesOf(units);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), bytes);
    unsigned bits = markupBits(bytes) & ((1U << count) - 1);
    int next = from;
    while (next < count) {
        if (state <= State::quoted) {
            bits &= ~0U << next;
            const int marked = bits == 0 ? count : __builtin_ctz(bits);
            slashLast = slashLast && marked == next;
            next = marked;
            if (next == count) {
                break;
            }
        }
        const char16_t unit = units[next];
        if (unit == 0 || unit >= 0x80) {
            return next;
        }
        stepMarked(unit);
        ++next;
    }
    return count;
}

// What step() does, with the units most frequent in markup taken on the spot.
void MarkupScan::stepMarked(char32_t unit) {
    switch (state) {
        case State::content:
            state = unit == '<' ? State::open : state;
            return;
        case State::open:
            if (unit >= 0x40) {  // a name: none of the units stepOpen tells apart
                openElement();
                return;
            }
            break;
        case State::tag:
            stepInTag(unit);
            return;
        case State::quoted:
            stepValue(unit);
            return;
        default:
            break;
    }
    stepMarkup(unit);
}
#endif

void MarkupScan::stepMarkup(char32_t unit) {
    switch (state) {
        case State::content:
            step(unit);
            break;
        case State::open:
            stepOpen(unit);
            break;
        case State::bang:
        case State::bangDash:
        case State::cdataOpen:
            stepBang(unit);
            break;
        case State::comment:
        case State::cdata:
        case State::targetStart:
        case State::instruction:
            stepSection(unit);
            break;
        case State::tag:
        case State::quoted:
            stepTag(unit);
            break;
        case State::doctype:
        case State::doctypeQuoted:
            stepDoctype(unit);
            break;
        default:
            stepSubset(unit);
            break;
    }
}

void MarkupScan::stepOpen(char32_t unit) {
    if (unit == '!') {
        state = State::bang;
    } else if (unit == '?') {
        state = State::targetStart;
        resume = State::content;
    } else if (unit == '/') {
        depth -= depth > 0 ? 1 : 0;
        state = State::content;
    } else if (unit == '<') {
        malformedSeen = true;
    } else {
        openElement();
        stepTag(unit);
    }
}

void MarkupScan::openElement() {
    state = State::tag;
    attributes = 0;
    slashLast = false;
    if (++depth > PELLARAPPBL_MAX_ELEMENT_DEPTH) {
        depthExceeded = true;
    }
}

void MarkupScan::stepBang(char32_t unit) {
    if (state == State::bang && unit == '-') {
        state = State::bangDash;
    } else if (state == State::bang && unit == '[') {
        state = State::cdataOpen;
        matched = 1;
    } else if (state == State::bangDash && unit == '-') {
        state = State::comment;
        resume = State::content;
        matched = 0;
        sectionUnits = 0;
    } else if (state == State::cdataOpen && unit == static_cast<char32_t>(cdataToken[matched])) {
        if (++matched == cdataTokenLength) {
            state = State::cdata;
            matched = 0;
            sectionUnits = 0;
        }
    } else if (state == State::bang) {
        // A document type declaration, read through so that what follows it is read as
        // markup again.
        declarationSeen = true;
        state = State::doctype;
        stepDoctype(unit);
    } else {
        declarationSeen = true;
        malformedSeen = true;
        state = State::content;
    }
}

void MarkupScan::stepSection(char32_t unit) {
    if (state == State::targetStart) {
        const bool nameStart = unit < 0x80 ? isAsciiNameStart(unit)
                                           : aboveAscii == NameStarts::assumed ||
                                                 (aboveAscii == NameStarts::exact && isNameStartAboveAscii(unit));
        if (!nameStart) {
            // No target: a parser that goes on reads what follows "<?" as markup.
            malformedSeen = true;
            state = resume;
            stepMarkup(unit);
            return;
        }
        state = State::instruction;
        matched = 0;
        sectionUnits = 0;
        return;
    }
    if (!isXmlUnit(unit) || ++sectionUnits > maxSectionUnits) {
        cutSection(unit);
        return;
    }
    if (state == State::comment) {
        matched = unit == '-' ? matched + 1 : (unit == '>' && matched >= 2 ? endSection() : 0);
    } else if (state == State::cdata) {
        matched = unit == ']' ? matched + 1 : (unit == '>' && matched >= 2 ? endSection() : 0);
    } else {
        matched = unit == '?' ? 1 : (unit == '>' && matched == 1 ? endSection() : 0);
    }
}

std::size_t MarkupScan::endSection() {
    state = resume;
    return 0;
}

void MarkupScan::cutSection(char32_t unit) {
    malformedSeen = true;
    state = resume;
    stepMarkup(unit);
}

void MarkupScan::stepTag(char32_t unit) {
    if (state == State::quoted) {
        stepValue(unit);
    } else {
        stepInTag(unit);
    }
}

void MarkupScan::stepValue(char32_t unit) {
    if (unit == quote) {
        state = State::tag;
        slashLast = false;
    } else if (unit == '<') {
        // A parser ends the value here, and the tag with it.
        malformedSeen = true;
        state = State::open;
    } else if (!isXmlUnit(unit)) {
        malformedSeen = true;
        state = State::content;
    }
}

void MarkupScan::stepInTag(char32_t unit) {
    const bool emptyElement = slashLast;
    slashLast = false;
    if (unit == '=') {
        if (++attributes > PELLARAPPBL_MAX_ATTRIBUTES) {
            attributesExceeded = true;
        }
    } else if (unit == '"' || unit == '\'') {
        openValue(unit);
    } else if (unit == '/') {
        slashLast = true;
    } else if (unit == '>') {
        // An empty-element tag is a level of its own, and ends it at once.
        depth -= emptyElement ? 1 : 0;
        state = State::content;
    } else if (unit == '<') {
        malformedSeen = true;
        state = State::open;
    }
}

void MarkupScan::openValue(char32_t unit) {
    quote = unit;
    valueEnds = markupunits::controls | markupunits::bit('<') | markupunits::bit(unit);
    state = State::quoted;
}

void MarkupScan::stepDoctype(char32_t unit) {
    if (state == State::doctypeQuoted) {
        state = unit == quote ? State::doctype : state;
    } else if (unit == '"' || unit == '\'') {
        quote = unit;
        state = State::doctypeQuoted;
    } else if (unit == '[') {
        state = State::subset;
    } else if (unit == '>') {
        state = State::content;
    }
}

void MarkupScan::stepSubset(char32_t unit) {
    switch (state) {
        case State::subset:
            state = unit == '<' ? State::subsetOpen : (unit == ']' ? State::doctype : state);
            break;
        case State::subsetOpen:
            if (unit == '!') {
                state = State::subsetBang;
            } else if (unit == '?') {
                state = State::targetStart;
                resume = State::subset;
            } else {
                malformedSeen = true;
                state = State::subset;
            }
            break;
        case State::subsetBang:
            state = unit == '-' ? State::subsetBangDash : State::subsetDeclaration;
            break;
        case State::subsetBangDash:
            if (unit == '-') {
                state = State::comment;
                resume = State::subset;
                matched = 0;
                sectionUnits = 0;
            } else {
                malformedSeen = true;
                state = State::subsetDeclaration;
            }
            break;
        case State::subsetDeclaration:
            if (unit == '"' || unit == '\'') {
                quote = unit;
                state = State::subsetQuoted;
            } else if (unit == '>') {
                state = State::subset;
            }
            break;
        default:  // subsetQuoted
            state = unit == quote ? State::subsetDeclaration : state;
            break;
    }
}

}  // namespace pellar::xmlservice
