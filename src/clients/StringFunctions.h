#pragma once

#include <string>

namespace pellar {

// Replaces every occurrence of search in text, scanning left to right and resuming
// after each inserted replacement (so a replacement that contains search is not
// replaced again). An empty search string changes nothing.
void replaceAll(std::u16string &text, const std::u16string &search, const std::u16string &replacement);

// A copy of text without the leading and trailing characters that belong to set;
// empty when every character belongs to it.
std::u16string trimChars(const std::u16string &text, const std::u16string &set);

}  // namespace pellar
