#include "kit/PrivateAppletCopy.h"

#include <cstdint>
#include <random>
#include <system_error>

#include "kit/DynamicLibrary.h"

namespace pellar::kit {

namespace {

// A new file in the temporary folder with the library's own extension (the platform
// loaders look at it), named so that parallel programs never collide.
std::filesystem::path makePrivateCopy(const std::filesystem::path &library, std::string &error) {
    std::error_code status;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(status);
    if (status) {
        error = "no temporary folder: " + status.message();
        return {};
    }
    std::random_device entropy;
    std::mt19937_64 generator((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy());
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::filesystem::path candidate =
            folder / ("pellar-test-" + std::to_string(generator()) + library.extension().string());
        // Fails when the name exists already, so two copies never share a file.
        if (std::filesystem::copy_file(library, candidate, std::filesystem::copy_options::none, status)) {
            return candidate;
        }
        if (!std::filesystem::exists(library)) {
            error = "library not found: " + library.string();
            return {};
        }
    }
    error = "cannot copy " + library.string() + ": " + status.message();
    return {};
}

}  // namespace

PrivateAppletCopy::PrivateAppletCopy(const std::filesystem::path &library) {
    copy = makePrivateCopy(library, failure);
    if (copy.empty()) {
        return;
    }
    applet = AppletLibrary::load(copy, library, failure);
    if (applet != nullptr) {
        initialize = applet->initialize;
        processMessage = applet->processMessage;
        finalize = applet->finalize;
    }
}

PrivateAppletCopy::~PrivateAppletCopy() { unload(); }

bool PrivateAppletCopy::unload() {
    bool gone = true;
    if (applet != nullptr) {
        applet.reset();
        gone = !DynamicLibrary::isLoaded(copy);
    }
    initialize = nullptr;
    processMessage = nullptr;
    finalize = nullptr;
    if (!copy.empty()) {
        std::error_code ignored;
        std::filesystem::remove(copy, ignored);
        copy.clear();
    }
    return gone;
}

}  // namespace pellar::kit
