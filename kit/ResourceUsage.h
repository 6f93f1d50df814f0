#pragma once

// What this process holds now: its memory and its open descriptors (POSIX, from
// /proc/self) or handles (Windows). For seeing whether a case or loading and unloading
// the library again and again makes the process grow: the tests' bounds and the
// validator's load cycles read it here.

#include <cstdint>

namespace pellar::kit {

struct ResourceUsage {
    // The resident set (POSIX) or working set (Windows), and its peak since the last
    // resetPeak() (or since the start, where the peak cannot be reset: on Windows).
    std::uint64_t residentBytes = 0;
    std::uint64_t peakResidentBytes = 0;
    // What grows when the process keeps what it allocated: the resident set (POSIX), the
    // private committed memory (Windows, whose working set the system trims at will).
    std::uint64_t memoryBytes = 0;
    long handles = 0;

    static ResourceUsage now();
    // Sets the peak back to the present resident size, where the system allows it.
    static void resetPeak();
};

}  // namespace pellar::kit
