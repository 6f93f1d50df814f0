// Windows has its own form in windows/, on the C run time's UTF-8 text mode.
#ifndef _WIN32

#include "platform/LocalFile.h"
#include "platform/TextCodec.h"
#include "xml/TextFileBytes.h"
#include "xml/XMLParser.h"

namespace pellar {

namespace {

// A text file is read whole into memory; anything larger is not one of the applet's
// files, and reading it could exhaust the host's memory.
constexpr std::size_t maxTextFileBytes = 64u * 1024u * 1024u;

// Text mode: each CR LF pair becomes LF; a CR on its own stays.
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

}  // namespace

bool readTextFile(const std::u16string &path, std::u16string &output) try {
    output.clear();
    std::string bytes;
    if (!readLocalFile(path, maxTextFileBytes, bytes)) {
        return false;
    }
    // The file is UTF-8 unless its byte-order mark names UTF-16, as the platform's
    // UTF-8 text mode reads it; the mark itself is not part of the text.
    const TextFileStart start = detectByteOrderMark(bytes);
    const std::string_view content = std::string_view(bytes).substr(start.byteOrderMarkLength);
    if (start.encoding == TextFileEncoding::utf8) {
        appendUtf8AsUtf16Lossy(content, output);
    } else {
        appendUtf16Bytes(content, start.encoding == TextFileEncoding::utf16BigEndian, output);
    }
    joinLineBreaks(output);
    return true;
} catch (...) {
    // Only memory can run out here; the text is then not available.
    output.clear();
    return false;
}

}  // namespace pellar

#endif
