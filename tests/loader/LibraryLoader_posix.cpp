/*
 * Implements the loader functions for POSIX on top of the dlopen family, with failures reported
 * through dlerror().
 */
#ifndef _WIN32

#include <dlfcn.h>

#include "LibraryLoader.h"

namespace pellar::test::loader {

void *openLibrary(const std::filesystem::path &path, std::string &error) {
    // RTLD_LOCAL: the applet's symbols never satisfy anyone else's, as in a real host.
    void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char *reason = dlerror();
        error = reason != nullptr ? reason : "dlopen failed";
    }
    return library;
}

void *findSymbol(void *library, const char *name) { return dlsym(library, name); }

void closeLibrary(void *library) { dlclose(library); }

bool isLoaded(const std::filesystem::path &path) {
    // RTLD_NOLOAD maps nothing new: it returns a handle only if the module is still present. That
    // handle adds a reference, which the dlclose() below gives back.
    void *library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (library == nullptr) {
        return false;
    }
    dlclose(library);
    return true;
}

}  // namespace pellar::test::loader

#endif
