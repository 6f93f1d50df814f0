#include "xml/windows/DocumentLimits.h"

#include "xml/TextFileBytes.h"

namespace pellar::xmlservice {

namespace {

// Walks the markup of a text of Unit code units: comments, CDATA sections and
// processing instructions are skipped whole, start tags up to their ">" outside
// quoted attribute values. Each method reads the markup from one position on.
template <typename Unit>
class MarkupWalk {
public:
    explicit MarkupWalk(std::basic_string_view<Unit> markup) : text(markup) {}

    bool withinLimits() {
        std::size_t depth = 0;
        std::size_t position = 0;
        while ((position = find("<", position)) != npos) {
            if (startsWith("<!--", position)) {
                position = after("-->", position + 4);
            } else if (startsWith("<![CDATA[", position)) {
                position = after("]]>", position + 9);
            } else if (startsWith("<!", position)) {
                // A document type declaration (or a stray declaration, which is no
                // document either): refused before any entity of it is read.
                return false;
            } else if (startsWith("<?", position)) {
                position = after("?>", position + 2);
            } else if (startsWith("</", position)) {
                depth -= depth > 0 ? 1 : 0;
                position = after(">", position + 2);
            } else {
                const std::size_t end = endOfStartTag(position + 1);
                if (end == npos) {
                    return true;  // cut short: the service refuses it
                }
                if (text[end - 1] != static_cast<Unit>('/') && ++depth > maxElementDepth) {
                    return false;
                }
                position = end + 1;
            }
        }
        return true;
    }

private:
    static constexpr std::size_t npos = std::basic_string_view<Unit>::npos;

    bool startsWith(std::string_view ascii, std::size_t position) const {
        if (text.size() - position < ascii.size()) {
            return false;
        }
        for (std::size_t i = 0; i < ascii.size(); ++i) {
            if (text[position + i] != static_cast<Unit>(ascii[i])) {
                return false;
            }
        }
        return true;
    }

    std::size_t find(std::string_view ascii, std::size_t from) const {
        for (std::size_t position = text.find(static_cast<Unit>(ascii[0]), from); position != npos;
             position = text.find(static_cast<Unit>(ascii[0]), position + 1)) {
            if (startsWith(ascii, position)) {
                return position;
            }
        }
        return npos;
    }

    // Just past the next ascii from position on; npos when there is none.
    std::size_t after(std::string_view ascii, std::size_t from) const {
        const std::size_t position = find(ascii, from);
        return position == npos ? npos : position + ascii.size();
    }

    // The ">" that ends the start tag whose name begins at from.
    std::size_t endOfStartTag(std::size_t from) const {
        Unit quote = 0;
        for (std::size_t position = from; position < text.size(); ++position) {
            const Unit unit = text[position];
            if (quote != 0) {
                quote = unit == quote ? 0 : quote;
            } else if (unit == static_cast<Unit>('"') || unit == static_cast<Unit>('\'')) {
                quote = unit;
            } else if (unit == static_cast<Unit>('>')) {
                return position;
            }
        }
        return npos;
    }

    std::basic_string_view<Unit> text;
};

bool isAsciiWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// "<" as the first UTF-16 unit of bytes without a byte-order mark, in either order.
bool startsAsUtf16(std::string_view bytes, bool &bigEndian) {
    if (bytes.size() < 2) {
        return false;
    }
    bigEndian = bytes[0] == '\0' && bytes[1] == '<';
    return bigEndian || (bytes[0] == '<' && bytes[1] == '\0');
}

bool utf16FileWithinLimits(std::string_view bytes, bool bigEndian) {
    std::u16string text;
    appendUtf16Bytes(bytes, bigEndian, text);
    return textWithinLimits(text);
}

}  // namespace

bool textWithinLimits(std::u16string_view text) {
    return text.size() <= maxTextUnits && MarkupWalk<char16_t>(text).withinLimits();
}

bool fileWithinLimits(std::string_view bytes) {
    const TextFileStart start = detectByteOrderMark(bytes);
    if (start.encoding != TextFileEncoding::utf8) {
        return utf16FileWithinLimits(bytes.substr(start.byteOrderMarkLength),
                                     start.encoding == TextFileEncoding::utf16BigEndian);
    }
    bool bigEndian = false;
    if (startsAsUtf16(bytes, bigEndian)) {
        return utf16FileWithinLimits(bytes, bigEndian);
    }
    std::string_view text = bytes.substr(start.byteOrderMarkLength);
    std::size_t first = 0;
    while (first < text.size() && isAsciiWhiteSpace(text[first])) {
        ++first;
    }
    return first < text.size() && text[first] == '<' && text.find('\0') == std::string_view::npos &&
           MarkupWalk<char>(text).withinLimits();
}

}  // namespace pellar::xmlservice
