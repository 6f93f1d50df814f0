#include "xml/posix/ParserText.h"

#include <algorithm>

#include "platform/TextCodec.h"
#include "xml/MarkupScan.h"

namespace pellar::xmlservice {

namespace {

// libxml2 stops at a text's first error (DocumentParser), so a name start may be taken
// on trust: where it is none, the parser reads no further.
constexpr MarkupScan::NameStarts nameStarts = MarkupScan::NameStarts::assumed;

// The text is narrowed and read in pieces of this many units, so that a start tag
// beyond the limit is refused before the rest of the text is narrowed.
constexpr std::size_t pieceUnits = 4096;

}  // namespace

bool toParserText(std::u16string_view text, std::string &utf8) {
    MarkupScan scan(nameStarts);
    // Most payloads are ASCII throughout: one narrowing pass, and the general
    // conversion only from the first unit that is not.
    utf8.resize(text.size());
    std::size_t ascii = 0;
    bool narrow = true;
    while (narrow && ascii < text.size()) {
        const std::size_t end = std::min(text.size(), ascii + pieceUnits);
        const char16_t *const stop = scan.narrowAscii(text.data() + ascii, text.data() + end, utf8.data() + ascii);
        narrow = stop == text.data() + end;
        ascii = static_cast<std::size_t>(stop - text.data());
        if (scan.tooManyAttributes()) {
            utf8.clear();
            return false;
        }
    }
    if (ascii == text.size() || text[ascii] == 0) {
        utf8.resize(ascii);
    } else {
        // The UTF-8 of the ASCII units read so far is those units, byte for byte.
        if (!utf16ToUtf8(text.substr(0, text.find(u'\0', ascii)), utf8)) {
            return false;
        }
        scan.scan(utf8.data() + ascii, utf8.data() + utf8.size());
    }
    if (scan.tooManyAttributes()) {
        utf8.clear();
        return false;
    }
    return true;
}

bool attributesWithinLimit(std::string_view utf8) {
    MarkupScan scan(nameStarts);
    scan.scan(utf8.data(), utf8.data() + utf8.size());
    return !scan.tooManyAttributes();
}

}  // namespace pellar::xmlservice
