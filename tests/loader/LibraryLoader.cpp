/*
 * Copies the library under a random name, opens the copy and looks up its entry points by name.
 * Each stage runs only if the one before succeeded, and a failure leaves its reason in the error
 * text. unload() undoes the stages in reverse, and the destructor goes through it too, so a partly
 * finished load is cleaned up the same way.
 */
#include "LibraryLoader.h"

#include <random>
#include <system_error>

namespace pellar::test {

namespace {

// A new file in the temporary folder with the library's own extension (the platform
// loaders look at it), named so that parallel test programs never collide.
std::filesystem::path makePrivateCopy(const std::filesystem::path &library, std::string &error) {
    std::error_code status;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(status);
    if (status) {
        error = "no temporary folder: " + status.message();
        return {};
    }
    // Two draws are joined into one 64-bit seed, the first in the upper half.
    std::random_device entropy;
    std::mt19937_64 generator((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy());
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::filesystem::path candidate =
            folder / ("pellar-test-" + std::to_string(generator()) + library.extension().string());
        // Fails when the name exists already, so two loaders never share a copy.
        if (std::filesystem::copy_file(library, candidate, std::filesystem::copy_options::none, status)) {
            return candidate;
        }
        // A missing source would fail under every name, so it ends the attempts early.
        if (!std::filesystem::exists(library)) {
            error = "library not found: " + library.string();
            return {};
        }
    }
    error = "cannot copy " + library.string() + ": " + status.message();
    return {};
}

}  // namespace

LibraryLoader::LibraryLoader(const std::filesystem::path &library) {
    copy = makePrivateCopy(library, failure);
    if (copy.empty()) {
        return;
    }
    handle = loader::openLibrary(copy, failure);
    if (handle == nullptr) {
        return;
    }
    initialize = reinterpret_cast<InitializeFunction>(loader::findSymbol(handle, "initialize"));
    processMessage = reinterpret_cast<ProcessMessageFunction>(loader::findSymbol(handle, "processMessage"));
    finalize = reinterpret_cast<FinalizeFunction>(loader::findSymbol(handle, "finalize"));
    // The handle stays set here, so unload() still closes the module when a symbol is missing.
    if (!loaded()) {
        failure = "the library lacks one of initialize, processMessage, finalize";
    }
}

LibraryLoader::~LibraryLoader() { unload(); }

bool LibraryLoader::unload() {
    bool gone = true;
    if (handle != nullptr) {
        // Closing comes before the removal below, since Windows does not delete a DLL that is
        // still mapped.
        loader::closeLibrary(handle);
        handle = nullptr;
        gone = !loader::isLoaded(copy);
    }
    initialize = nullptr;
    processMessage = nullptr;
    finalize = nullptr;
    // The path is cleared only now because isLoaded() needs it above.
    if (!copy.empty()) {
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
        copy.clear();
    }
    return gone;
}

}  // namespace pellar::test
