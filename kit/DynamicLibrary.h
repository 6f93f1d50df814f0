// A shared library loaded by path at run time: dlopen on POSIX, LoadLibraryExW on
// Windows, one small file per platform (posix/, windows/). Nothing else of a host,
// test or benchmark touches the platform's loading APIs.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace pellar::kit {

class DynamicLibrary {
public:
    using Function = void (*)();

    // The loaded library, or null with the loader's reason in error. All its symbols are
    // bound at once (a missing dependency shows here, not at a later call) and kept to
    // itself, as a container that loads many applets needs.
    static std::unique_ptr<DynamicLibrary> open(const std::filesystem::path &file, std::string &error);
    // Unloads the library.
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary &) = delete;
    DynamicLibrary &operator=(const DynamicLibrary &) = delete;

    // The exported function of that name, or null.
    Function function(const char *name) const;

    // Whether a module loaded from this file is still mapped in the process: a library
    // that the platform's loader keeps after the last unload carries its state on.
    static bool isLoaded(const std::filesystem::path &file);

    // The loader's reason as a user reads it: the file not named again (the caller
    // names it), and a library of the other word size said so, with what loads it.
    static std::string readableReason(std::string reason, const std::string &file);

private:
    explicit DynamicLibrary(void *opened) : handle(opened) {}
    // The platform's part of open: loads the library at a full path.
    static std::unique_ptr<DynamicLibrary> openFull(const std::filesystem::path &full, std::string &error);
    void *handle;
};

// The running program's own file, for finding what was installed beside it; empty
// when the platform cannot tell.
std::filesystem::path executablePath();

}  // namespace pellar::kit
