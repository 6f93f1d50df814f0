#include "xml/posix/ParserText.h"

#include "platform/TextCodec.h"
#include "xml/MarkupScan.h"

namespace pellar::xmlservice {

bool toParserText(std::u16string_view text, std::string &utf8) {
    MarkupScan scan;
    // Most payloads are ASCII throughout: one narrowing pass, and the general
    // conversion only from the first unit that is not.
    utf8.resize(text.size());
    std::size_t ascii = 0;
    for (; ascii < text.size() && text[ascii] < 0x80 && text[ascii] != 0; ++ascii) {
        utf8[ascii] = static_cast<char>(text[ascii]);
        scan.step(text[ascii]);
    }
    if (ascii == text.size() || text[ascii] == 0) {
        utf8.resize(ascii);
    } else {
        const std::u16string_view whole = text.substr(0, text.find(u'\0', ascii));
        scan.scan(whole.data() + ascii, whole.data() + whole.size());
        if (!utf16ToUtf8(whole, utf8)) {
            return false;
        }
    }
    if (scan.tooManyAttributes()) {
        utf8.clear();
        return false;
    }
    return true;
}

bool attributesWithinLimit(std::string_view utf8) {
    MarkupScan scan(false);
    scan.scan(utf8.data(), utf8.data() + utf8.size());
    return !scan.tooManyAttributes();
}

}  // namespace pellar::xmlservice
