#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace pellar::test {

// What the headers of a PE file (a Windows DLL or program) say about its binding to
// others, read from the bytes of the file itself rather than through a loader.
struct PeImage {
    std::uint16_t machine = 0;           // 0x14C for 32-bit x86
    std::set<std::string> exports;       // the names in the export table
    std::set<std::string> importedDlls;  // the DLL names of the import table, as written
};

// Throws std::runtime_error when the bytes are not a complete PE image.
PeImage readPeImage(const std::vector<unsigned char> &bytes);

// The bytes of a file; throws std::runtime_error when it cannot be read.
std::vector<unsigned char> readFileBytes(const std::string &path);

}  // namespace pellar::test
