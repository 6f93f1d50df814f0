// The session pellview-host plays when it is given no session file.
#pragma once

#include <string_view>

namespace pellar::host {

std::string_view defaultSessionText();

}  // namespace pellar::host
