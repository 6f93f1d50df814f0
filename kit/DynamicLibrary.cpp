#include "kit/DynamicLibrary.h"

#include <system_error>

namespace pellar::kit {

// The library is loaded by its full path: a name without a folder would send dlopen
// searching the system's library paths for a library of that name (the file meant is
// the one of that name here), and on Windows the DLLs a library depends on are looked
// for in its own folder first, which is well defined for a full path only.
std::unique_ptr<DynamicLibrary> DynamicLibrary::open(const std::filesystem::path &file, std::string &error) {
    std::error_code status;
    const std::filesystem::path full = std::filesystem::absolute(file, status);
    if (status) {
        error = "cannot make the path absolute: " + status.message();
        return nullptr;
    }
    return openFull(full, error);
}

}  // namespace pellar::kit
