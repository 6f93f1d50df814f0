#pragma once

#include <filesystem>
#include <string>

#include "PellarAppBL/PellarAppBL.h"

namespace pellar::test {

// Loads a private copy of the built library and resolves its three functions, so that
// every end-to-end test and benchmark starts from fresh module-wide state, as a host
// that has just loaded the applet sees it. The copy goes to a new temporary file (a second load of
// the same path would only return the module already mapped), is loaded with all
// symbols bound at once and kept to itself, and is unloaded and deleted when the loader
// goes (or at unload()), which runs the library's real destruction at unload.
class LibraryLoader {
public:
    explicit LibraryLoader(const std::filesystem::path &library = PELLAR_LIBRARY_PATH);
    ~LibraryLoader();
    LibraryLoader(const LibraryLoader &) = delete;
    LibraryLoader &operator=(const LibraryLoader &) = delete;

    // True when the copy was loaded and all three functions were found; else error()
    // says what went wrong.
    bool loaded() const {
        return handle != nullptr && initialize != nullptr && processMessage != nullptr && finalize != nullptr;
    }
    const std::string &error() const { return failure; }
    const std::filesystem::path &copyPath() const { return copy; }

    // Unloads the copy now and deletes it. True when the module really left the process
    // (a module that the loader of the platform keeps mapped would carry its state into
    // the next test). A second call does nothing and returns true.
    bool unload();

    InitializeFunction initialize = nullptr;
    ProcessMessageFunction processMessage = nullptr;
    FinalizeFunction finalize = nullptr;

private:
    void *handle = nullptr;
    std::filesystem::path copy;
    std::string failure;
};

// The platform's part of the loader: one implementation per platform, in
// LibraryLoader_posix.cpp (dlopen) and LibraryLoader_windows.cpp (LoadLibraryW).
namespace loader {
void *openLibrary(const std::filesystem::path &path, std::string &error);
void *findSymbol(void *library, const char *name);
void closeLibrary(void *library);
// Whether a module loaded from this path is still mapped in the process.
bool isLoaded(const std::filesystem::path &path);
}  // namespace loader

}  // namespace pellar::test
