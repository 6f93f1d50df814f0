// Text conversions at the host's edges: the applet speaks UTF-16, the terminal and the
// files speak UTF-8. The conversions are the kit's; the host adds whole-file reads.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "kit/Utf.h"

namespace pellar::host {

using kit::appendUtf16;
using kit::copyOf;
using kit::lengthOf;
using kit::pathFromUtf16;
using kit::pathFromUtf8;
using kit::pathToUtf16;
using kit::pathToUtf8;
using kit::toUtf16;
using kit::toUtf8;

// The bytes of a whole file; nothing when it cannot be opened.
std::optional<std::string> readFileBytes(const std::filesystem::path &file);

}  // namespace pellar::host
