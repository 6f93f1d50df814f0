/*
 * Takes a snapshot of the process's own memory use and open descriptors from Linux's /proc, and
 * can restart the peak measurement between snapshots.
 */
#include "kit/ResourceUsage.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <system_error>

namespace pellar::kit {

// VmRSS and VmHWM of /proc/self/status; the peak falls back on getrusage.
ResourceUsage ResourceUsage::now() {
    ResourceUsage usage;
    std::ifstream status("/proc/self/status");
    std::string key;
    // Reads word by word: the values and units of other lines pass through as keys that match
    // nothing.
    while (status >> key) {
        std::uint64_t kilobytes = 0;
        if (key == "VmRSS:" && status >> kilobytes) {
            // The kernel counts in kilobytes: 2048 becomes 2097152 bytes.
            usage.residentBytes = kilobytes * 1024;
        } else if (key == "VmHWM:" && status >> kilobytes) {
            usage.peakResidentBytes = kilobytes * 1024;
        }
    }
    if (usage.peakResidentBytes == 0) {
        rusage self{};
        getrusage(RUSAGE_SELF, &self);
        // NOLINTNEXTLINE(cppcoreguidelines-pro-type-union-access): the C library declares the field so
        usage.peakResidentBytes = static_cast<std::uint64_t>(self.ru_maxrss) * 1024;
    }
    usage.memoryBytes = usage.residentBytes;
    std::error_code failure;
    // Both the opening and each step report through failure instead of throwing; an error ends the
    // count where it stands.
    for (auto entry = std::filesystem::directory_iterator("/proc/self/fd", failure);
         !failure && entry != std::filesystem::directory_iterator(); entry.increment(failure)) {
        ++usage.handles;
    }
    return usage;
}

// Writing 5 sets VmHWM back to the current resident size.
void ResourceUsage::resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace pellar::kit
