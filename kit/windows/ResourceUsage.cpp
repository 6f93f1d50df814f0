#include "kit/ResourceUsage.h"

// windows.h first: psapi.h needs its types.
// clang-format off
#include <windows.h>
#include <psapi.h>
// clang-format on

namespace pellar::kit {

ResourceUsage ResourceUsage::now() {
    ResourceUsage usage;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    // The kernel32 form: no psapi library to link.
    if (K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        usage.residentBytes = counters.WorkingSetSize;
        usage.peakResidentBytes = counters.PeakWorkingSetSize;
        usage.memoryBytes = counters.PagefileUsage;
    }
    DWORD handles = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &handles)) {
        usage.handles = static_cast<long>(handles);
    }
    return usage;
}

// The peak working set cannot be set back.
void ResourceUsage::resetPeak() {}

}  // namespace pellar::kit
