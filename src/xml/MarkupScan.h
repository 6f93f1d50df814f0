#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "PellarAppBL/PellarAppBL.h"

namespace pellar::xmlservice {

// Every unit that MarkupScan must look at in a start tag or a quoted value, below
// U+0040, is a bit of a mask, so that its tight loops test one bit for the many units
// that change nothing.
namespace markupunits {
constexpr std::uint64_t bit(char32_t unit) { return std::uint64_t{1} << unit; }
inline constexpr std::uint64_t tag = bit('=') | bit('"') | bit('\'') | bit('>') | bit('<') | bit('/');
inline constexpr std::uint64_t controls = (std::uint64_t{1} << 0x20) - 1;
}  // namespace markupunits

// Reads the markup of a text one unit at a time, without parsing it, and notes what the
// document limits forbid: a start tag with more than PELLARAPPBL_MAX_ATTRIBUTES
// attributes (namespace declarations included, each counted by its "="), an element
// deeper than PELLARAPPBL_MAX_ELEMENT_DEPTH levels (an empty-element tag is a level),
// a markup declaration ("<!" other than a comment or a CDATA section: a document type
// declaration and what it declares). The units are UTF-16 units, or bytes of a text
// whose encoding keeps ASCII as ASCII; every unit above ASCII is a character of text.
//
// Comments, CDATA sections, processing instructions, quoted attribute values and a
// document type declaration (its internal subset included) are read as a well-formed
// document has them, so that a well-formed document within the limits is never refused,
// and an XML parser that stops at its first error reads no start tag that the scan did
// not count. A parser that goes on after an error (and so resumes inside what the scan
// took for a comment, a value or an instruction) is matched by malformed(): set
// wherever a comment, CDATA section or instruction is cut off by a character that XML
// cannot carry, is larger than a parser reads before it gives up on it, or has no
// target; and wherever "<" stands in a start tag or a quoted value. A text for which
// malformed() holds is never a well-formed document (but for an instruction whose
// target begins above ASCII, with NameStarts::refused).
class MarkupScan {
public:
    // What a unit above ASCII at the start of an instruction's target is.
    enum class NameStarts {
        exact,    // the units are characters (UTF-16 units, bytes of ISO-8859-1): checked
        assumed,  // taken for a name start (for a parser that stops at its first error)
        refused,  // bytes of a code page: the instruction counts as malformed
    };

    explicit MarkupScan(NameStarts nameStarts = NameStarts::exact) : aboveAscii(nameStarts) {}

    void step(char32_t unit) {
        if (state == State::content) {
            if (unit == '<') {
                state = State::open;
            }
            return;
        }
        if (state == State::tag && !isTagUnit(unit)) {
            slashLast = false;
            return;
        }
        stepMarkup(unit);
    }

    // The same for each unit from begin to end; text and the inside of start tags, where
    // most units change nothing, are skipped through in tight loops.
    template <typename Unit>
    void scan(const Unit *begin, const Unit *end) {
        while (begin != end) {
            if (state == State::content) {
                begin = nextMarkup(begin, end);
                if (begin == end) {
                    return;
                }
            } else if (state == State::tag) {
                const Unit *const start = begin;
                while (begin != end && !isTagUnit(unitOf(*begin))) {
                    ++begin;
                }
                slashLast = slashLast && begin == start;
                if (begin == end) {
                    return;
                }
            } else if (state == State::quoted) {
                while (begin != end && !endsValue(unitOf(*begin))) {
                    ++begin;
                }
                if (begin == end) {
                    return;
                }
            }
            stepMarkup(unitOf(*begin++));
        }
    }

    // The same for the UTF-16 units from begin on, each unit also written to out (which
    // stands for begin) as the byte of its ASCII character: the UTF-8 of an ASCII text,
    // read in the one pass that narrows it. Stops at the first NUL or unit above ASCII,
    // which it neither reads nor writes, and returns where it stopped (end when none).
    const char16_t *narrowAscii(const char16_t *begin, const char16_t *end, char *out);

    // Two scans are equal when they are in the same state: what follows is read alike.
    bool operator==(const MarkupScan &) const = default;

    bool tooManyAttributes() const { return attributesExceeded; }
    bool tooDeep() const { return depthExceeded; }
    bool declaration() const { return declarationSeen; }
    bool malformed() const { return malformedSeen; }
    // None of the above: what a document must be for the Windows service to get it.
    bool passes() const { return !attributesExceeded && !depthExceeded && !declarationSeen && !malformedSeen; }

    // A comment, CDATA section or instruction of more units than this may be given up
    // on part-way by an XML parser (libxml2 stops at 10,000,000 bytes of UTF-8, and a
    // UTF-16 unit takes up to three).
    static constexpr std::size_t maxSectionUnits = 10000000 / 3;

private:
    // The states that narrowBlock reads through come first.
    enum class State : std::uint8_t {
        content,
        tag,
        quoted,
        open,       // after "<"
        bang,       // after "<!"
        bangDash,   // after "<!-"
        cdataOpen,  // within "<![CDATA["
        comment,
        cdata,
        targetStart,  // after "<?"
        instruction,
        doctype,  // a declaration outside its internal subset
        doctypeQuoted,
        subset,      // the internal subset
        subsetOpen,  // "<" in the subset
        subsetBang,  // "<!" in the subset
        subsetBangDash,
        subsetDeclaration,
        subsetQuoted,
    };

    void stepMarkup(char32_t unit);
    int narrowBlock(const char16_t *units, char *out, int count, int from);
    void stepMarked(char32_t unit);
    void openValue(char32_t unit);
    void stepOpen(char32_t unit);
    void stepBang(char32_t unit);
    void stepSection(char32_t unit);
    void stepTag(char32_t unit);
    void stepInTag(char32_t unit);
    void stepValue(char32_t unit);
    void stepDoctype(char32_t unit);
    void stepSubset(char32_t unit);
    void openElement();
    std::size_t endSection();
    void cutSection(char32_t unit);

    template <typename Unit>
    static char32_t unitOf(Unit unit) {
        return static_cast<char32_t>(static_cast<std::make_unsigned_t<Unit>>(unit));
    }

    static bool isTagUnit(char32_t unit) { return unit < 64 && (markupunits::tag & markupunits::bit(unit)) != 0; }

    // The closing quote, "<", or a character that XML cannot carry (or a control
    // character, which stepTag tells apart).
    bool endsValue(char32_t unit) const {
        return unit < 64 ? (valueEnds & markupunits::bit(unit)) != 0 : unit >= 0xFFFE;
    }

    static const char *nextMarkup(const char *begin, const char *end) {
        const void *found = std::memchr(begin, '<', static_cast<std::size_t>(end - begin));
        return found == nullptr ? end : static_cast<const char *>(found);
    }

    template <typename Unit>
    static const Unit *nextMarkup(const Unit *begin, const Unit *end) {
        while (begin != end && *begin != static_cast<Unit>('<')) {
            ++begin;
        }
        return begin;
    }

    State state = State::content;
    State resume = State::content;  // where a comment or instruction returns to
    char32_t quote = 0;
    std::uint64_t valueEnds = 0;  // the units that end the quoted value: its quote, "<", controls
    std::size_t matched = 0;      // of the token being matched, or the run of "-", "]" or "?"
    std::size_t sectionUnits = 0;
    std::size_t depth = 0;
    std::size_t attributes = 0;
    bool slashLast = false;
    NameStarts aboveAscii;
    bool attributesExceeded = false;
    bool depthExceeded = false;
    bool declarationSeen = false;
    bool malformedSeen = false;
};

}  // namespace pellar::xmlservice
