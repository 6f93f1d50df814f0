#pragma once

#include <string>
#include <string_view>

namespace pellar {

// The web addresses the panel has the container open: a base from the UI, the local
// configuration or the dictionary, and query values appended to it.

// What a base address is judged to be. Only an https or http address (scheme compared
// without regard to case) without control characters is opened; any other counts as
// absent, so that no text of a peer can make the sign-on jump carry the user's token
// to a script, a file or another kind of address.
enum class BaseVerdict { Usable, OtherScheme, ControlCharacter };

BaseVerdict judgeBaseAddress(std::u16string_view base);

// The scheme of an address: the letters, digits, '+', '-' and '.' before its first ':',
// starting with a letter; empty when the address has none.
std::u16string_view schemeOf(std::u16string_view address);

// Appends value to address so that it stays one query value whatever it holds: every
// character a query value cannot hold as it is (C0 controls and DEL, space, '"', '#',
// '&', '<', '>', and every character outside ASCII, as its UTF-8 bytes) is written as
// %XX in upper-case hex. '%' and every other character stay as they are, so a value
// that is already percent-encoded goes in unchanged. A surrogate out of its pair is
// written as the bytes of U+FFFD.
void appendQueryValue(std::u16string &address, std::u16string_view value);

}  // namespace pellar
