// The applet library loaded from its file, with its three entry points resolved.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "PellarAppBL/PellarAppBL.h"
#include "kit/DynamicLibrary.h"

namespace pellar::kit {

class AppletLibrary {
public:
    // The library with all three exports, or null with what went wrong in error (the
    // file is missing, cannot be loaded, or lacks an export), naming the file.
    static std::unique_ptr<AppletLibrary> load(const std::filesystem::path &file, std::string &error);
    // The same, naming the file as shownAs in error: a private copy is named after the
    // library it copies, the file its user gave.
    static std::unique_ptr<AppletLibrary> load(const std::filesystem::path &file, const std::filesystem::path &shownAs,
                                               std::string &error);

    InitializeFunction initialize = nullptr;
    ProcessMessageFunction processMessage = nullptr;
    FinalizeFunction finalize = nullptr;

private:
    AppletLibrary() = default;
    std::unique_ptr<DynamicLibrary> library;
};

}  // namespace pellar::kit
