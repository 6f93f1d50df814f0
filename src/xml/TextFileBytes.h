#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "PellarAppBL/PellarAppBL.h"

namespace pellar {

// A text or document file is read whole into memory; anything larger is not one of the
// applet's files, and reading it could exhaust the host's memory. The public header
// promises the limit.
constexpr std::size_t maxTextFileBytes = PELLARAPPBL_MAX_TEXT_UNITS;

// How the bytes of a text file are encoded, as far as its first bytes tell.
enum class TextFileEncoding { utf8, utf16LittleEndian, utf16BigEndian };

struct TextFileStart {
    TextFileEncoding encoding;
    std::size_t byteOrderMarkLength;  // 0 when the file has none
};

// Looks at the byte-order mark (EF BB BF, FF FE, FE FF). Without one the text counts as
// UTF-8.
TextFileStart detectByteOrderMark(std::string_view bytes);

// Appends UTF-16 bytes of the given order to output as text. A last odd byte becomes
// U+FFFD; surrogates are passed on as they are (the text is UTF-16 already).
void appendUtf16Bytes(std::string_view bytes, bool bigEndian, std::u16string &output);

// Text mode: each CR LF pair becomes LF; a CR on its own stays.
void joinLineBreaks(std::u16string &text);

// Reads a whole UTF-8 text file (a leading byte-order mark dropped, CR LF read as LF),
// each platform in its own way (posix/ReadTextFile, windows/ReadTextFile) by the
// rules above. False when the file cannot be opened; the output is emptied first
// either way.
bool readTextFile(const std::u16string &path, std::u16string &output);

}  // namespace pellar
