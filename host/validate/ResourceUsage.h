#pragma once

// What this process holds now: its resident memory and its open descriptors (POSIX,
// from /proc/self) or its private memory and handles (Windows). For seeing whether
// loading and unloading the library again and again makes the process grow.

#include <cstdint>

namespace pellar::validate {

struct ResourceUsage {
    std::uint64_t memoryBytes = 0;
    long handles = 0;

    static ResourceUsage now();
};

}  // namespace pellar::validate
