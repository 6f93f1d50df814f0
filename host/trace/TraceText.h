// The trace's texts: UTF-8 made from the applet's UTF-16 without loss. A surrogate that
// is not half of a pair is kept as the three bytes its code point would take (as some
// systems write file names), so that a writer can show it exactly instead of a
// replacement character.
#pragma once

#include <string>
#include <string_view>

namespace pellar::host {

class TraceText {
public:
    static std::string from(std::u16string_view text);

    // Decodes the code point at text[i] (the kit's lenient reading) and leaves i after
    // it; a lone surrogate comes back as itself, a byte that starts no valid sequence as
    // U+FFFD (and i moves one).
    static char32_t next(std::string_view text, std::size_t &i);

    // Where a text shortened to at most limit bytes ends without splitting a UTF-8
    // sequence: limit, or the start of the sequence that limit falls into.
    static std::size_t cutPoint(std::string_view text, std::size_t limit);

    static bool isSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }
};

}  // namespace pellar::host
