/*
 * Makes a randomly named folder for the object's lifetime, or falls back on the temporary folder
 * itself.
 */
#include "validate/TemporaryFolder.h"

#include <random>
#include <string>
#include <system_error>

namespace pellar::validate {

TemporaryFolder::TemporaryFolder() {
    std::error_code status;
    const std::filesystem::path base = std::filesystem::temp_directory_path(status);
    std::random_device entropy;
    for (int attempt = 0; attempt < 16 && folder.empty(); ++attempt) {
        const auto candidate = base / ("pellar-validate-" + std::to_string(entropy()) + std::to_string(entropy()));
        // False when the name is already taken, so an existing folder is not adopted and another
        // name is tried, 16 at most.
        if (std::filesystem::create_directory(candidate, status)) {
            folder = candidate;
        }
    }
    if (folder.empty()) {
        folder = base;  // the checks still run; their files land beside the others
    }
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code status;
    // After the fallback, folder is the shared temporary folder, whose contents must not be
    // removed.
    if (folder != std::filesystem::temp_directory_path(status)) {
        std::filesystem::remove_all(folder, status);
    }
}

}  // namespace pellar::validate
