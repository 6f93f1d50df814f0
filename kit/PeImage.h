#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "kit/ImageBytes.h"

namespace pellar::kit {

// What the headers of a PE file (a Windows DLL or program) say about its binding to
// others, read from the bytes of the file itself rather than through a loader.
struct PeImage {
    std::uint16_t machine = 0;           // 0x14C for 32-bit x86
    std::set<std::string> exports;       // the names in the export table
    std::set<std::string> importedDlls;  // the DLL names of the import table, as written
};

// Throws std::runtime_error when the bytes are not a complete PE image.
PeImage readPeImage(const ImageBytes &bytes);

}  // namespace pellar::kit
