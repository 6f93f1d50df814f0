// readTextFile on Windows: the C run time's own UTF-8 text mode does the decoding.

#include <cstddef>
#include <cstdint>

#include "platform/windows/Utf8TextFile.h"
#include "xml/XMLParser.h"

namespace pellar {

namespace {

// A text file is read whole into memory; anything larger is not one of the applet's
// files, and reading it could exhaust the host's memory.
constexpr std::uint64_t maxTextFileBytes = 64u * 1024u * 1024u;

// Lines come in pieces of at most 1023 characters.
constexpr int pieceCapacity = 1024;

}  // namespace

bool readTextFile(const std::u16string &path, std::u16string &output) try {
    output.clear();
    Utf8TextFile file(path);
    if (!file.isOpen() || !file.isDiskFileOfAtMost(maxTextFileBytes)) {
        return false;
    }
    wchar_t piece[pieceCapacity];
    while (file.readPiece(piece, pieceCapacity)) {
        output.append(reinterpret_cast<const char16_t *>(piece));
    }
    return true;
} catch (...) {
    // Only memory can run out here; the text is then not available.
    output.clear();
    return false;
}

}  // namespace pellar
