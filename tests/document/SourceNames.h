#pragma once

// The message names that the library's sources register and send, read from the text
// of every source file below src/: the text literals in the name argument of the
// register and send operations, and those assigned to a message's messageName. A name
// that the library learns to register or send shows here even before any example
// exercises it.

#include <filesystem>
#include <set>
#include <string>

namespace pellar::document {

struct SourceNames {
    std::set<std::u16string> registered;
    std::set<std::u16string> sent;
    int files = 0;  // how many source files were read
};

SourceNames scanSources(const std::filesystem::path &sourceFolder);

}  // namespace pellar::document
