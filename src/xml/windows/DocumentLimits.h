#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pellar::xmlservice {

// The limits every document of the layer is parsed under, the same as the Linux
// build's: no element nested deeper than maxElementDepth levels (the root is level 1),
// no text larger than maxTextUnits UTF-16 units, no document type declaration.
inline constexpr std::size_t maxElementDepth = 256;
inline constexpr std::size_t maxTextUnits = std::size_t{64} * 1024 * 1024;
// The same size as the service's document property takes it: kilobytes.
inline constexpr long maxDocumentKilobytes = static_cast<long>(maxTextUnits * sizeof(char16_t) / 1024);

// Whether the text may be handed to the service: at most maxTextUnits units, no
// element deeper than maxElementDepth and no markup declaration (a document type
// declaration, with the entities it could declare). Decided from the markup alone,
// without parsing it: a text that is not well-formed may pass, and the service then
// refuses it itself; a well-formed text within the limits always passes.
bool textWithinLimits(std::u16string_view text);

// The same for a file's bytes, as the service would decode them: UTF-16 (told by its
// byte-order mark or by its first character, "<") is read as such; any other file must
// start, after a UTF-8 byte-order mark and white space, with "<" in ASCII and hold no
// NUL byte, so that its markup characters are the ASCII ones wherever they stand (as in
// UTF-8 and the single-byte code pages). A file the layer cannot read so is refused.
bool fileWithinLimits(std::string_view bytes);

}  // namespace pellar::xmlservice
