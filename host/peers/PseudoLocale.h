// The pseudo-locale "qps-ploc": every text the localization peer serves in it is the
// English text with accented letters, bracketed and about 40% longer. A text that did
// not come through localization then reads as plain English, and a panel that cannot
// take longer texts shows it.
#pragma once

#include <string>
#include <string_view>

namespace pellar::host {

class PseudoLocale {
public:
    static constexpr const char16_t *name = u"qps-ploc";
    // The locale whose texts are pseudo-localized.
    static constexpr const char16_t *source = u"en_US";

    // "[Šéàŕçĥ ··]" for "Search": ASCII letters accented, padded with "·" to about
    // 140% of the length, bracketed. Every other character is kept as it is.
    static std::u16string of(std::u16string_view english);
    // Whether text has the pseudo-locale's form (what of() gives for some text).
    static bool looksPseudo(std::u16string_view text);
};

}  // namespace pellar::host
