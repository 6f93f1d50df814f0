#include "DynamicLibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
#include <system_error>

namespace pellar::host {

std::unique_ptr<DynamicLibrary> DynamicLibrary::open(const std::filesystem::path &file, std::string &error) {
    // RTLD_LOCAL keeps the applet's symbols out of the host's namespace, as a container
    // that loads many applets needs; RTLD_NOW reports missing dependencies at load.
    void *handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char *reason = dlerror();
        error = reason == nullptr ? "unknown reason" : reason;
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() { dlclose(handle_); }

DynamicLibrary::Function DynamicLibrary::function(const char *name) const {
    void *address = dlsym(handle_, name);
    Function f = nullptr;
    static_assert(sizeof f == sizeof address, "function and object pointers differ in size");
    std::memcpy(&f, &address, sizeof f);
    return f;
}

std::filesystem::path executablePath() {
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored);
}

} // namespace pellar::host
