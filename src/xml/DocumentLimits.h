#pragma once

#include <cstddef>
#include <string_view>

#include "PellarAppBL/PellarAppBL.h"

namespace pellar::xmlservice {

// The limits every document of the layer is parsed under, on both builds; the public
// header promises them.
inline constexpr std::size_t maxElementDepth = PELLARAPPBL_MAX_ELEMENT_DEPTH;
inline constexpr std::size_t maxAttributes = PELLARAPPBL_MAX_ATTRIBUTES;
inline constexpr std::size_t maxDocumentNodes = PELLARAPPBL_MAX_DOCUMENT_NODES;
inline constexpr std::size_t maxTextUnits = PELLARAPPBL_MAX_TEXT_UNITS;
// The text limit as the Windows service's document property takes it: kilobytes.
inline constexpr long maxDocumentKilobytes = static_cast<long>(maxTextUnits * sizeof(char16_t) / 1024);

// The Windows build's check of a document before the service sees it, so that no
// service (whatever limit properties it took) reads a document beyond the limits:
// whether the text may be handed to the service: at most maxTextUnits units, no
// element deeper than maxElementDepth (an empty-element tag is a level), no start tag
// with more than maxAttributes attributes, and no markup declaration (a document type
// declaration, with the entities it could declare), and no XML declaration naming an
// encoding that does not keep ASCII as ASCII (DeclaredEncoding::other). Decided from the markup alone
// (MarkupScan), without parsing it: a text that is not well-formed may pass, and the
// service then refuses it itself; a well-formed text within the limits always passes.
// Portable, so that it is fuzzed against libxml2 on Linux.
bool textWithinLimits(std::u16string_view text);

// The same for a file's bytes, as the service would decode them. UTF-16 (told by its
// byte-order mark or by its first character, "<") is read as such, and may declare no
// encoding but UTF-16; a NUL unit in it (UCS-4 read as UTF-16) refuses it. Any other
// file must start, after a UTF-8 byte-order mark and white space, with "<" in ASCII,
// hold no NUL byte, and declare no encoding but UTF-8, US-ASCII, ISO-8859-n or
// windows-125n (DeclaredEncoding), so that its markup characters are the ASCII ones
// wherever they stand. A file the layer cannot read so is refused.
bool fileWithinLimits(std::string_view bytes);

}  // namespace pellar::xmlservice
