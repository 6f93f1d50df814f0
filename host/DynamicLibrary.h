// A shared library loaded by path at run time. The platform's loader lives in one small
// file per platform (posix/DynamicLibrary.cpp here); nothing else in the host touches
// platform loading APIs.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace pellar::host {

class DynamicLibrary {
public:
    using Function = void (*)();

    // The loaded library, or null with the loader's reason in error.
    static std::unique_ptr<DynamicLibrary> open(const std::filesystem::path &file, std::string &error);
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary &) = delete;
    DynamicLibrary &operator=(const DynamicLibrary &) = delete;

    // The exported function of that name, or null.
    Function function(const char *name) const;

private:
    explicit DynamicLibrary(void *handle) : handle_(handle) {}
    void *handle_;
};

// The running program's own file, for finding what was installed beside it; empty
// when the platform cannot tell.
std::filesystem::path executablePath();

} // namespace pellar::host
