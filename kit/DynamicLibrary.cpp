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

std::string DynamicLibrary::readableReason(std::string reason, const std::string &file) {
    // The loader names the file before its reason; the caller names it already.
    const std::string named = file + ": ";
    if (reason.compare(0, named.size(), named) == 0) {
        reason.erase(0, named.size());
    }
    // A library of the other word size: say so, and what loads it.
    const bool program64 = sizeof(void *) == 8;
    if (reason.find("wrong ELF class: ELFCLASS32") != std::string::npos && program64) {
        return "it is a 32-bit library and this program is 64-bit: load it with a 32-bit build of the program (" +
               reason + ")";
    }
    if (reason.find("wrong ELF class: ELFCLASS64") != std::string::npos && !program64) {
        return "it is a 64-bit library and this program is 32-bit: load it with a 64-bit build of the program (" +
               reason + ")";
    }
    return reason;
}

}  // namespace pellar::kit
