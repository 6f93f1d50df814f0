// The applet library with its three entry points resolved.
#pragma once

#include "DynamicLibrary.h"

#include <PellarAppBL/PellarAppBL.h>

#include <filesystem>
#include <memory>
#include <string>

namespace pellar::host {

class AppletLibrary {
public:
    // The library with all three exports, or null with what went wrong in error: the
    // file cannot be loaded, or it lacks an export.
    static std::unique_ptr<AppletLibrary> load(const std::filesystem::path &file, std::string &error);

    InitializeFunction initialize = nullptr;
    ProcessMessageFunction processMessage = nullptr;
    FinalizeFunction finalize = nullptr;

private:
    std::unique_ptr<DynamicLibrary> library_;
};

} // namespace pellar::host
