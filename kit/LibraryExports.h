#pragma once

// The names a library file exports, read from the file itself rather than through a
// loader: an ELF file's dynamic symbols (the defined global, weak and unique ones, those
// a dynamic loader lets others bind to) or a PE image's export table, whichever the file
// is. A name that leaks out besides the entry points could be bound by a host or by
// another plug-in in its place.

#include <filesystem>
#include <set>
#include <string>

#include "kit/ImageBytes.h"

namespace pellar::kit {

// Throws std::runtime_error when the bytes are neither, or are cut short.
std::set<std::string> libraryExports(const ImageBytes &image);
std::set<std::string> libraryExports(const std::filesystem::path &file);

// An ELF file's alone; throws as above.
std::set<std::string> elfExports(const ImageBytes &image);

}  // namespace pellar::kit
