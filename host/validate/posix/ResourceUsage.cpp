/*
 * Measures this process through /proc: resident memory and open descriptors.
 */
#include "validate/ResourceUsage.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <unistd.h>

namespace pellar::validate {

ResourceUsage ResourceUsage::now() {
    ResourceUsage usage;
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0;
    std::uint64_t resident = 0;
    // The second number of statm counts resident pages: 2500 pages of 4096 bytes give 10240000
    // bytes.
    if (statm >> size >> resident) {
        usage.memoryBytes = resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    }
    std::error_code status;
    // The descriptor that this listing itself holds open is counted too.
    for (auto entry = std::filesystem::directory_iterator("/proc/self/fd", status);
         !status && entry != std::filesystem::directory_iterator(); entry.increment(status)) {
        ++usage.handles;
    }
    return usage;
}

}  // namespace pellar::validate
