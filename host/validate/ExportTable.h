#pragma once

// The names a library file exports, read from the file itself rather than through the
// loader: an ELF file's dynamic symbols (defined global, weak and unique ones) or a PE
// image's export table, whichever the file is. A name that leaks out besides the entry
// points could be bound by a host or another plug-in in its place.

#include <filesystem>
#include <set>
#include <string>

namespace pellar::validate {

class ExportTable {
public:
    // Throws std::runtime_error when the file is neither, or is cut short.
    static std::set<std::string> read(const std::filesystem::path &file);
};

}  // namespace pellar::validate
