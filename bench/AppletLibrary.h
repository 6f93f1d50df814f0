#pragma once

#include <filesystem>
#include <string>

#include "PellarAppBL/PellarAppBL.h"

namespace pellar::bench {

// A private copy of the built applet, loaded the way a host loads it: from its file,
// with dlopen, driven only through its three exported functions. Each object loads a
// new copy (a second dlopen of one path would only return the module already mapped),
// so every benchmark starts from the module-wide state of a freshly loaded applet.
// Unloading and deleting the copy happen at destruction.
class AppletLibrary {
public:
    explicit AppletLibrary(const std::filesystem::path &library = PELLAR_LIBRARY_PATH);
    ~AppletLibrary();
    AppletLibrary(const AppletLibrary &) = delete;
    AppletLibrary &operator=(const AppletLibrary &) = delete;

    // Empty when the copy loaded and all three functions were found.
    const std::string &error() const { return failure; }

    InitializeFunction initialize = nullptr;
    ProcessMessageFunction processMessage = nullptr;
    FinalizeFunction finalize = nullptr;

private:
    void *handle = nullptr;
    std::filesystem::path copy;
    std::string failure;
};

}  // namespace pellar::bench
