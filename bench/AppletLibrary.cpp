/*
 * Copies a shared library into the temporary folder, loads the copy with dlopen and looks up its
 * three entry points. The constructor stops at the first step that fails and leaves the reason in
 * failure, so a caller checks error() before it calls through the pointers. The destructor undoes
 * the steps that succeeded.
 */
#include "AppletLibrary.h"

#include <atomic>
#include <dlfcn.h>
#include <system_error>
#include <unistd.h>

namespace pellar::bench {

namespace {

// Returns an empty path on failure. The process ID separates processes and the serial separates
// objects: process 812 makes pellar-bench-812-0, then pellar-bench-812-1, each with the library's
// extension.
std::filesystem::path privateCopyOf(const std::filesystem::path &library, std::string &failure) {
    static std::atomic<unsigned> serial{0};
    std::error_code status;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(status);
    if (status) {
        failure = "no temporary folder: " + status.message();
        return {};
    }
    const std::filesystem::path copy = folder / ("pellar-bench-" + std::to_string(getpid()) + "-" +
                                                 std::to_string(serial++) + library.extension().string());
    if (!std::filesystem::copy_file(library, copy, std::filesystem::copy_options::overwrite_existing, status)) {
        failure = "cannot copy " + library.string() + ": " + status.message();
        return {};
    }
    return copy;
}

}  // namespace

AppletLibrary::AppletLibrary(const std::filesystem::path &library) {
    copy = privateCopyOf(library, failure);
    if (copy.empty()) {
        return;
    }
    // RTLD_LOCAL, as a host keeps a plug-in's symbols to itself; its malloc calls still
    // bind to the executable's counting allocator through the global scope.
    handle = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        // dlerror can return null, which a std::string must not be assigned from.
        const char *reason = dlerror();
        failure = reason != nullptr ? reason : "dlopen failed";
        return;
    }
    initialize = reinterpret_cast<InitializeFunction>(dlsym(handle, "initialize"));
    processMessage = reinterpret_cast<ProcessMessageFunction>(dlsym(handle, "processMessage"));
    finalize = reinterpret_cast<FinalizeFunction>(dlsym(handle, "finalize"));
    // The handle stays open here; the destructor closes it.
    if (initialize == nullptr || processMessage == nullptr || finalize == nullptr) {
        failure = "the library lacks one of initialize, processMessage, finalize";
    }
}

AppletLibrary::~AppletLibrary() {
    // Unloading ends the life of the three function pointers.
    if (handle != nullptr) {
        dlclose(handle);
    }
    if (!copy.empty()) {
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
    }
}

}  // namespace pellar::bench
