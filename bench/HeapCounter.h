#pragma once

#include <cstdint>

namespace pellar::bench {

// What the C heap has handed out since the program started. Every allocation of the
// process goes through the malloc family that HeapCounter.cpp defines in this
// executable: the dynamic linker binds the dlopened applet, libxml2 and the C++ run
// time to it, so the applet's own malloc calls are counted like operator new.
struct HeapCounts {
    std::uint64_t allocations = 0;  // successful malloc, calloc, realloc and aligned calls
    std::uint64_t bytes = 0;        // bytes asked for by them
    std::int64_t liveBytes = 0;     // usable bytes of the blocks not freed yet
};

HeapCounts heapCounts();

// The difference of two snapshots (what happened between them), and a sum of such.
HeapCounts operator-(const HeapCounts &later, const HeapCounts &earlier);
HeapCounts operator+(const HeapCounts &one, const HeapCounts &other);

}  // namespace pellar::bench
