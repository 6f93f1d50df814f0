#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "PellarAppBL/PellarAppBL.h"

namespace pellar::xmlservice {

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
// malformed() holds is never a well-formed document.
class MarkupScan {
public:
    // exactNames: the units above ASCII are the text's characters (UTF-16 units, or
    // bytes of ISO-8859-1), so a target name that begins with one is checked; otherwise
    // an instruction target that begins outside ASCII counts as malformed.
    explicit MarkupScan(bool exactNames = true) : namesAreExact(exactNames) {}

    void step(char32_t unit) {
        if (state == State::content) {
            if (unit == '<') {
                state = State::open;
            }
            return;
        }
        if (state == State::tag && unit != '=' && unit != '"' && unit != '\'' && unit != '>' && unit != '<' &&
            unit != '/') {
            slashLast = false;
            return;
        }
        stepMarkup(unit);
    }

    template <typename Unit>
    void scan(const Unit *begin, const Unit *end) {
        for (; begin != end; ++begin) {
            step(static_cast<char32_t>(static_cast<std::make_unsigned_t<Unit>>(*begin)));
        }
    }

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
    enum class State : std::uint8_t {
        content,
        open,       // after "<"
        bang,       // after "<!"
        bangDash,   // after "<!-"
        cdataOpen,  // within "<![CDATA["
        comment,
        cdata,
        targetStart,  // after "<?"
        instruction,
        tag,
        quoted,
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
    void stepOpen(char32_t unit);
    void stepBang(char32_t unit);
    void stepSection(char32_t unit);
    void stepTag(char32_t unit);
    void stepDoctype(char32_t unit);
    void stepSubset(char32_t unit);
    void openElement();
    std::size_t endSection();
    void cutSection(char32_t unit);

    State state = State::content;
    State resume = State::content;  // where a comment or instruction returns to
    char32_t quote = 0;
    std::size_t matched = 0;  // of the token being matched, or the run of "-", "]" or "?"
    std::size_t sectionUnits = 0;
    std::size_t depth = 0;
    std::size_t attributes = 0;
    bool slashLast = false;
    bool namesAreExact;
    bool attributesExceeded = false;
    bool depthExceeded = false;
    bool declarationSeen = false;
    bool malformedSeen = false;
};

}  // namespace pellar::xmlservice
