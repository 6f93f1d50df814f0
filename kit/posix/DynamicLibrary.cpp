/*
 * Loads a shared library through dlopen and ties its unloading to the owning object; a failed load
 * gives a null pointer and a text in error.
 */
#include "kit/DynamicLibrary.h"

#include <cstring>
#include <dlfcn.h>

namespace pellar::kit {

std::unique_ptr<DynamicLibrary> DynamicLibrary::openFull(const std::filesystem::path &full, std::string &error) {
    // RTLD_LOCAL: the applet's symbols never satisfy anyone else's.
    void *opened = dlopen(full.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (opened == nullptr) {
        // dlerror may itself return null, and the text is built only from a real string.
        const char *reason = dlerror();
        error = readableReason(reason == nullptr ? "unknown reason" : reason, full.string());
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(opened));
}

DynamicLibrary::~DynamicLibrary() { dlclose(handle); }

DynamicLibrary::Function DynamicLibrary::function(const char *name) const {
    // A name that cannot be found gives a null address, and so a null function.
    void *address = dlsym(handle, name);
    Function f = nullptr;
    static_assert(sizeof f == sizeof address, "function and object pointers differ in size");
    std::memcpy(&f, &address, sizeof f);
    return f;
}

bool DynamicLibrary::isLoaded(const std::filesystem::path &file) {
    // RTLD_NOLOAD loads nothing, but a hit still adds a reference, which the dlclose below gives
    // back.
    void *opened = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (opened == nullptr) {
        return false;
    }
    dlclose(opened);
    return true;
}

std::filesystem::path executablePath() {
    std::error_code ignored;
    // A link that cannot be read gives an empty path, not an exception.
    return std::filesystem::read_symlink("/proc/self/exe", ignored);
}

}  // namespace pellar::kit
