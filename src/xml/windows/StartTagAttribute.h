#pragma once

#include <string>
#include <string_view>

namespace pellar::xmlservice {

// The value of the attribute called name in the start tag that markup begins with
// ("<e a='1' xmlns=\"urn:d\">..."), its character and predefined entity references
// decoded; false when the tag has no such attribute or cannot be read.
bool startTagAttribute(std::u16string_view markup, std::u16string_view name, std::u16string &value);

}  // namespace pellar::xmlservice
