// Says why a file could not be read or written, in the words a user acts on.
#pragma once

#include <filesystem>
#include <string>

namespace pellar::host {

class FileProblem {
public:
    // Why file cannot be opened for reading: "no such file", "it is a directory", or
    // the system's reason.
    static std::string whyUnreadable(const std::filesystem::path &file);
    // Why file cannot be opened for writing.
    static std::string whyUnwritable(const std::filesystem::path &file);
};

}  // namespace pellar::host
