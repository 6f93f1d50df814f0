// The applet loaded from a private copy of its file, so that every load starts from
// fresh module-wide state, as a host that has just loaded the applet sees it: a second
// load of the same path would only return the module already mapped. The copy goes to
// a temporary folder of its own; it is unloaded and deleted with its folder when the
// object goes (or at unload()), which runs the library's real destruction at unload. The end-to-end
// tests and the benchmarks load the applet this way.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "PellarAppBL/PellarAppBL.h"
#include "kit/AppletLibrary.h"
#include "kit/TemporaryFolder.h"

namespace pellar::kit {

class PrivateAppletCopy {
public:
    explicit PrivateAppletCopy(const std::filesystem::path &library);
    ~PrivateAppletCopy();
    PrivateAppletCopy(const PrivateAppletCopy &) = delete;
    PrivateAppletCopy &operator=(const PrivateAppletCopy &) = delete;

    // True when the copy was loaded with all three functions; else error() says why.
    bool loaded() const { return applet != nullptr; }
    const std::string &error() const { return failure; }
    const std::filesystem::path &copyPath() const { return copy; }
    // The loaded copy, for code that takes an AppletLibrary; null when it is not loaded.
    const AppletLibrary *library() const { return applet.get(); }

    // Unloads the copy now and deletes it. True when the module really left the process
    // (a module that the platform's loader keeps mapped would carry its state into the
    // next load). A second call does nothing and returns true.
    bool unload();

    InitializeFunction initialize = nullptr;
    ProcessMessageFunction processMessage = nullptr;
    FinalizeFunction finalize = nullptr;

private:
    std::unique_ptr<TemporaryFolder> folder;
    std::unique_ptr<AppletLibrary> applet;
    std::filesystem::path copy;
    std::string failure;
};

}  // namespace pellar::kit
