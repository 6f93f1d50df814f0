#pragma once

#include <string_view>

namespace pellar::xmlservice {

// What the XML declaration at the start of a file names as the file's encoding, sorted
// by what a reader of the markup must know: whether every ASCII character is that byte
// (or that UTF-16 unit) wherever it stands.
enum class DeclaredEncoding {
    none,        // no declaration, or one that names no encoding
    utf8,        // UTF-8 (or US-ASCII, its subset)
    latin1,      // ISO-8859-1: each byte is the character of that number
    singleByte,  // another ISO-8859-n or windows-125n code page: ASCII kept, the rest not Unicode
    utf16,       // a name of UTF-16
    other,       // any other name (UTF-7, ISO-2022-JP, EBCDIC, UCS-4, a loose spelling, ...), or
                 // an encoding pseudo-attribute that cannot be read
};

// The declaration is looked for after leading white space; the names are compared
// without regard to case, and only the spellings listed in DeclaredEncoding.cpp count
// as what they name. Only the part of the declaration before its first "?>" is read,
// which is all that a parser reads before it changes to the declared encoding.
DeclaredEncoding declaredEncoding(std::string_view text);
DeclaredEncoding declaredEncoding(std::u16string_view text);

}  // namespace pellar::xmlservice
