// readTextFile on Windows: the C run time's own UTF-8 text mode does the decoding. Only
// memory can run out here; that failure goes on to the entry point, as on POSIX.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/LocalFile.h"
#include "platform/windows/Utf8TextFile.h"
#include "xml/TextFileBytes.h"
#include "xml/XMLParser.h"

namespace pellar {

namespace {

// Lines come in pieces of at most 1023 characters.
constexpr std::size_t pieceCapacity = 1024;

// The run time's text mode reads a big-endian UTF-16 file as ill-formed UTF-8; such a
// file is marked unmistakably, so it is decoded here as what its mark says.
bool readBigEndianTextFile(const std::u16string &path, std::u16string &output) {
    std::string bytes;
    if (!readLocalFile(path, maxTextFileBytes, bytes)) {
        return false;
    }
    appendUtf16Bytes(std::string_view(bytes).substr(2), true, output);
    joinLineBreaks(output);
    return true;
}

}  // namespace

bool readTextFile(const std::u16string &path, std::u16string &output) {
    output.clear();
    Utf8TextFile file(path);
    if (!file.isOpen() || !file.isDiskFileOfAtMost(maxTextFileBytes)) {
        return false;
    }
    if (hasUtf16BigEndianMark(path)) {
        return readBigEndianTextFile(path, output);
    }
    wchar_t piece[pieceCapacity];
    while (const std::size_t length = file.readPiece(piece, pieceCapacity)) {
        output.append(reinterpret_cast<const char16_t *>(piece), length);
        // A file that grows while it is read is not read without end.
        if (output.size() > maxTextFileBytes) {
            output.clear();
            return false;
        }
    }
    return true;
}

}  // namespace pellar
