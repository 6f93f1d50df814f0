#include "validate/ResourceUsage.h"

// windows.h first: psapi.h needs its types.
// clang-format off
#include <windows.h>
#include <psapi.h>
// clang-format on

namespace pellar::validate {

ResourceUsage ResourceUsage::now() {
    ResourceUsage usage;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
        usage.memoryBytes = counters.PagefileUsage;
    }
    DWORD handles = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &handles)) {
        usage.handles = static_cast<long>(handles);
    }
    return usage;
}

}  // namespace pellar::validate
