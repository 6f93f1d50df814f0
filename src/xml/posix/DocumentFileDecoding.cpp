/*
 * Chooses one encoding for the bytes of an XML file and converts them to UTF-8 in a single pass.
 * The evidence is taken in a fixed order: a byte-order mark, then the zero-byte pattern of UTF-16
 * markup, then the encoding named in the XML declaration, and UTF-8 last. The declaration stays in
 * the converted text with its old encoding name, which does no harm because the parser runs with
 * XML_PARSE_IGNORE_ENC.
 */
#include "xml/posix/DocumentFileDecoding.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>

#include "platform/TextCodec.h"
#include "xml/TextFileBytes.h"

namespace pellar::xmlservice {

namespace {

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string lowerCase(std::string_view text) {
    std::string result(text);
    // std::tolower is undefined for negative values, which a plain char above 0x7F can be; hence
    // the cast to unsigned char.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return result;
}

// The value of the encoding pseudo-attribute of a leading XML declaration; nothing
// when there is no declaration or it names no encoding. A malformed declaration is
// left for the parser to reject.
std::optional<std::string> declaredEncoding(std::string_view bytes) {
    // The white space after "<?xml" is required, so that an instruction such as "<?xml-stylesheet
    // ...?>" is not taken for the declaration.
    if (bytes.substr(0, 5) != "<?xml" || bytes.size() < 6 || !isXmlSpace(bytes[5])) {
        return std::nullopt;
    }
    const std::size_t end = bytes.find("?>");
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view rest = bytes.substr(5, end - 5);
    const auto skipSpace = [&] {
        while (!rest.empty() && isXmlSpace(rest.front())) {
            rest.remove_prefix(1);
        }
    };
    // Each pass consumes one name="value" pair: for version="1.0" encoding="UTF-8" the first pass
    // drops version and the second returns "utf-8". The scan ends without a result as soon as no
    // name follows.
    for (;;) {
        skipSpace();
        std::size_t nameLength = 0;
        while (nameLength < rest.size() && std::isalpha(static_cast<unsigned char>(rest[nameLength])) != 0) {
            ++nameLength;
        }
        if (nameLength == 0) {
            return std::nullopt;
        }
        const std::string_view name = rest.substr(0, nameLength);
        rest.remove_prefix(nameLength);
        skipSpace();
        if (rest.empty() || rest.front() != '=') {
            return std::nullopt;
        }
        rest.remove_prefix(1);
        skipSpace();
        if (rest.empty() || (rest.front() != '"' && rest.front() != '\'')) {
            return std::nullopt;
        }
        const char quote = rest.front();
        rest.remove_prefix(1);
        const std::size_t close = rest.find(quote);
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        if (name == "encoding") {
            return lowerCase(rest.substr(0, close));
        }
        rest.remove_prefix(close + 1);
    }
}

bool decodeUtf16(std::string_view bytes, bool bigEndian, std::string &utf8) {
    std::u16string text;
    appendUtf16Bytes(bytes, bigEndian, text);
    // An odd last byte came out as U+FFFD; a file cut in half does not load.
    if (bytes.size() % 2 != 0) {
        return false;
    }
    return utf16ToUtf8(text, utf8);
}

// An ISO-8859-1 byte is its own code point, so one from 0x80 up becomes two UTF-8 bytes: 0xE9
// gives 0xC3 0xA9. With asciiOnly such a byte fails the conversion, and utf8 then keeps what came
// before it.
bool decodeSingleByte(std::string_view bytes, bool asciiOnly, std::string &utf8) {
    utf8.clear();
    utf8.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x80) {
            utf8.push_back(c);
        } else if (asciiOnly) {
            return false;
        } else {
            utf8.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return true;
}

}  // namespace

bool decodeDocumentFile(std::string_view bytes, std::string &utf8) {
    utf8.clear();
    const TextFileStart start = detectByteOrderMark(bytes);
    const std::string_view content = bytes.substr(start.byteOrderMarkLength);
    if (start.encoding != TextFileEncoding::utf8) {
        return decodeUtf16(content, start.encoding == TextFileEncoding::utf16BigEndian, utf8);
    }
    // A UTF-8 byte-order mark skips this block, so it outranks whatever encoding the declaration
    // names.
    if (start.byteOrderMarkLength == 0) {
        // "<?" in UTF-16 without a byte-order mark.
        if (content.substr(0, 4) == std::string_view("<\0?\0", 4)) {
            return decodeUtf16(content, false, utf8);
        }
        if (content.substr(0, 4) == std::string_view("\0<\0?", 4)) {
            return decodeUtf16(content, true, utf8);
        }
        const std::optional<std::string> encoding = declaredEncoding(content);
        if (encoding.has_value() && *encoding != "utf-8" && *encoding != "utf8") {
            if (*encoding == "iso-8859-1" || *encoding == "iso8859-1" || *encoding == "iso_8859-1" ||
                *encoding == "latin1" || *encoding == "l1") {
                return decodeSingleByte(content, false, utf8);
            }
            if (*encoding == "us-ascii" || *encoding == "ascii") {
                return decodeSingleByte(content, true, utf8);
            }
            // An unsupported name fails even if the bytes happen to be valid UTF-8.
            return false;
        }
    }
    if (!isValidUtf8(content)) {
        return false;
    }
    utf8.assign(content);
    return true;
}

}  // namespace pellar::xmlservice
