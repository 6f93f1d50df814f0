/*
 * Claims a directory by creating it: create_directory returns true only to the caller that made
 * it, and that result sets own, without which the destructor deletes nothing.
 */
#include "kit/TemporaryFolder.h"

#include <cstdint>
#include <random>
#include <system_error>

namespace pellar::kit {

namespace {

std::filesystem::path systemTemporaryFolder() {
    std::error_code status;
    std::filesystem::path base = std::filesystem::temp_directory_path(status);
    // With no usable temporary folder, the current directory serves as the base.
    return status ? std::filesystem::current_path(status) : base;
}

}  // namespace

TemporaryFolder::TemporaryFolder(const std::string &purpose) : TemporaryFolder(purpose, systemTemporaryFolder()) {}

TemporaryFolder::TemporaryFolder(const std::string &purpose, const std::filesystem::path &base) : folder(base) {
    std::random_device entropy;
    std::mt19937_64 generator((static_cast<std::uint64_t>(entropy()) << 32) ^ entropy());
    std::error_code status;
    // After 16 failed tries, folder still holds base and own stays false.
    for (int attempt = 0; attempt < 16 && !own; ++attempt) {
        const auto candidate = base / ("pellar-" + purpose + "-" + std::to_string(generator()));
        // False when the name exists already: two folders are never shared.
        if (std::filesystem::create_directory(candidate, status)) {
            folder = candidate;
            own = true;
        }
    }
}

TemporaryFolder::~TemporaryFolder() {
    if (own) {
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(folder, ignored);
    }
}

}  // namespace pellar::kit
