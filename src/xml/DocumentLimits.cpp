#include "xml/DocumentLimits.h"

#include <string>

#include "platform/TextCodec.h"
#include "xml/DeclaredEncoding.h"
#include "xml/MarkupScan.h"
#include "xml/TextFileBytes.h"

namespace pellar::xmlservice {

namespace {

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
    if (text.find(u'\0') != std::u16string::npos) {
        return false;
    }
    const DeclaredEncoding encoding = declaredEncoding(text);
    return (encoding == DeclaredEncoding::none || encoding == DeclaredEncoding::utf16) && textWithinLimits(text);
}

bool byteFileWithinLimits(std::string_view text) {
    std::size_t first = 0;
    while (first < text.size() && isAsciiWhiteSpace(text[first])) {
        ++first;
    }
    if (first == text.size() || text[first] != '<' || text.find('\0') != std::string_view::npos) {
        return false;
    }
    const DeclaredEncoding encoding = declaredEncoding(text);
    if (encoding == DeclaredEncoding::utf16 || encoding == DeclaredEncoding::other) {
        return false;
    }
    // UTF-8 is read as its characters, ISO-8859-1 bytes are the characters' numbers; in
    // the other code pages (and in bytes that are no UTF-8) a byte above ASCII tells
    // nothing of the name it may begin.
    std::u16string characters;
    if ((encoding == DeclaredEncoding::none || encoding == DeclaredEncoding::utf8) && utf8ToUtf16(text, characters)) {
        MarkupScan scan;
        scan.scan(characters.data(), characters.data() + characters.size());
        return scan.passes();
    }
    MarkupScan scan(encoding == DeclaredEncoding::latin1 ? MarkupScan::NameStarts::exact
                                                         : MarkupScan::NameStarts::refused);
    scan.scan(text.data(), text.data() + text.size());
    return scan.passes();
}

}  // namespace

bool textWithinLimits(std::u16string_view text) {
    // A text is decoded already, but a service may still take its declaration's word
    // for how to read it (and a file refused above comes back here as UTF-8 text).
    if (text.size() > maxTextUnits || declaredEncoding(text) == DeclaredEncoding::other) {
        return false;
    }
    MarkupScan scan;
    scan.scan(text.data(), text.data() + text.size());
    return scan.passes();
}

bool fileWithinLimits(std::string_view bytes) {
    const TextFileStart start = detectByteOrderMark(bytes);
    if (start.encoding != TextFileEncoding::utf8) {
        return utf16FileWithinLimits(bytes.substr(start.byteOrderMarkLength),
                                     start.encoding == TextFileEncoding::utf16BigEndian);
    }
    bool bigEndian = false;
    if (start.byteOrderMarkLength == 0 && startsAsUtf16(bytes, bigEndian)) {
        return utf16FileWithinLimits(bytes, bigEndian);
    }
    return byteFileWithinLimits(bytes.substr(start.byteOrderMarkLength));
}

}  // namespace pellar::xmlservice
