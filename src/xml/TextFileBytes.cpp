#include "xml/TextFileBytes.h"

#include <cstdint>

namespace pellar {

TextFileStart detectByteOrderMark(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        return {TextFileEncoding::utf8, 3};
    }
    if (bytes.substr(0, 2) == "\xFF\xFE") {
        return {TextFileEncoding::utf16LittleEndian, 2};
    }
    if (bytes.substr(0, 2) == "\xFE\xFF") {
        return {TextFileEncoding::utf16BigEndian, 2};
    }
    return {TextFileEncoding::utf8, 0};
}

void appendUtf16Bytes(std::string_view bytes, bool bigEndian, std::u16string &output) {
    output.reserve(output.size() + bytes.size() / 2 + 1);
    std::size_t position = 0;
    for (; position + 1 < bytes.size(); position += 2) {
        const auto first = static_cast<std::uint8_t>(bytes[position]);
        const auto second = static_cast<std::uint8_t>(bytes[position + 1]);
        output.push_back(static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
    }
    if (position < bytes.size()) {
        output.push_back(u'\uFFFD');
    }
}

void joinLineBreaks(std::u16string &text) {
    std::size_t write = 0;
    for (std::size_t read = 0; read < text.size(); ++read) {
        if (text[read] == u'\r' && read + 1 < text.size() && text[read + 1] == u'\n') {
            continue;
        }
        text[write++] = text[read];
    }
    text.resize(write);
}

}  // namespace pellar
