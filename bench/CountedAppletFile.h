#pragma once

#include <filesystem>
#include <string>

namespace pellar::bench {

// The built library copied for a count's one session (Counting.h) to a name that is as
// long in every process and every checkout: the loader keeps the path on the heap, and a
// longer one shifts every later block. Deleted with the object, after the library is
// unloaded.
class CountedAppletFile {
public:
    CountedAppletFile();
    ~CountedAppletFile();
    CountedAppletFile(const CountedAppletFile &) = delete;
    CountedAppletFile &operator=(const CountedAppletFile &) = delete;

    // Empty when the copy could not be made; error() then says why.
    const std::filesystem::path &path() const { return file; }
    const std::string &error() const { return failure; }

private:
    std::filesystem::path file;
    std::string failure;
};

}  // namespace pellar::bench
