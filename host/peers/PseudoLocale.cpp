/*
 * Turns English text into its pseudo-localized form and recognizes that form by its brackets, its
 * padding and the absence of ASCII letters.
 */
#include "peers/PseudoLocale.h"

#include <algorithm>

namespace pellar::host {

namespace {

// Both tables hold 26 letters of one UTF-16 unit each, in the order a to z, because of() indexes
// them by distance: 'c' - 'a' is 2, which gives ç.
constexpr std::u16string_view lower = u"àƀçđéƒĝĥíĵķĺɱñöþǫŕšţûṽŵẋýž";
constexpr std::u16string_view upper = u"ÀƁÇĐÉƑĜĤÍĴĶĹṀÑÖÞǪŔŠŢÛṼŴẊÝŽ";
constexpr char16_t padding = u'·';

}  // namespace

std::u16string PseudoLocale::of(std::u16string_view english) {
    std::u16string out = u"[";
    for (char16_t c : english) {
        if (c >= u'a' && c <= u'z') {
            out += lower[c - u'a'];
        } else if (c >= u'A' && c <= u'Z') {
            out += upper[c - u'A'];
        } else {
            out += c;
        }
    }
    // Two fifths more, rounded up, and at least one: an empty text shows as "[·]".
    std::size_t extra = (english.size() * 2 + 4) / 5;
    out += u' ';
    // Ten characters get (20 + 4) / 5 = 4 dots. An empty text gets one, and the result is then
    // four characters long, the minimum looksPseudo accepts.
    out.append(extra == 0 ? 1 : extra, padding);
    return out + u"]";
}

bool PseudoLocale::looksPseudo(std::u16string_view text) {
    if (text.size() < 4 || text.front() != u'[' || text.back() != u']' || text[text.size() - 2] != padding) {
        return false;
    }
    return std::none_of(text.begin(), text.end(),
                        [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); });
}

}  // namespace pellar::host
