/*
 * Asks the dynamic linker which file an address was loaded from and compares that file with the
 * given one on disk.
 */
#include "validate/ModuleImage.h"

#include <dlfcn.h>
#include <system_error>

namespace pellar::validate {

bool ModuleImage::contains(const std::filesystem::path &moduleFile, const void *address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr) {
        return false;
    }
    std::error_code status;
    return std::filesystem::equivalent(info.dli_fname, moduleFile, status);
}

}  // namespace pellar::validate
