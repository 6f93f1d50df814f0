// readTextFile on POSIX; Windows has its own form in windows/, on the C run time's
// UTF-8 text mode.

#include "platform/LocalFile.h"
#include "platform/TextCodec.h"
#include "xml/TextFileBytes.h"
#include "xml/XMLParser.h"

namespace pellar {

bool readTextFile(const std::u16string &path, std::u16string &output) {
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
}

}  // namespace pellar
