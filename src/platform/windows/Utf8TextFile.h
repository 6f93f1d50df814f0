#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace pellar {

// A local text file opened by its UTF-16 path in the C run time's UTF-8 text mode
// ("r, ccs=UTF-8"): a byte-order mark at the start is not part of the text (one that
// names UTF-16 switches the decoding to it), and each CR LF pair reads as LF. Closed
// when the object goes.
class Utf8TextFile {
public:
    // The path is taken up to its first NUL character.
    explicit Utf8TextFile(const std::u16string &path);
    ~Utf8TextFile();
    Utf8TextFile(const Utf8TextFile &) = delete;
    Utf8TextFile &operator=(const Utf8TextFile &) = delete;

    bool isOpen() const { return file != nullptr; }

    // True for a file on disk of at most maxBytes bytes. Devices, pipes and consoles
    // are refused, so that no read blocks or runs without end, and so is a file too
    // large to be one of the applet's own.
    bool isDiskFileOfAtMost(std::uint64_t maxBytes) const;

    // Reads the next piece of text, a line with its LF or the first capacity - 1
    // characters of it, into buffer (zero-terminated) and returns its length: 0 at the
    // end of the file or when it cannot be read further. A NUL character is part of
    // the piece like any other.
    std::size_t readPiece(wchar_t *buffer, std::size_t capacity);

private:
    std::FILE *file = nullptr;
};

// Whether the file begins with the byte-order mark of big-endian UTF-16 (FE FF), which
// the C run time's text mode does not know.
bool hasUtf16BigEndianMark(const std::u16string &path);

}  // namespace pellar
