// The payloads the host writes (the peers' answers, the launch arguments) put texts into
// markup; this escapes them so that a text never changes the shape of the payload.
#pragma once

#include <string>
#include <string_view>

namespace pellar::host {

// Text as XML character data or attribute value: escapes & < > " '.
std::u16string escapeXml(std::u16string_view text);

}  // namespace pellar::host
