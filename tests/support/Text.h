#pragma once

#include <string>
#include <string_view>

namespace pellar::test {

// UTF-8 <-> UTF-16 for test data and diagnostics. Invalid input is replaced by U+FFFD
// (UTF-8 to UTF-16) or by "?" (an unpaired surrogate, UTF-16 to UTF-8).
std::u16string fromUtf8(std::string_view text);
std::string toUtf8(std::u16string_view text);

}  // namespace pellar::test
