#pragma once

#include <cstdint>

namespace pellar::bench {

// What the C heap has handed out since the program started. Every allocation of the
// process goes through the malloc family that HeapCounter.cpp defines in this
// executable: the dynamic linker binds the dlopened applet, libxml2 and the C++ run
// time to it, so the applet's own malloc calls are counted like operator new. Counting
// costs an increment or two per call, so that it does not weigh on the times either.
struct HeapCounts {
    std::uint64_t allocations = 0;  // successful malloc, calloc, realloc and aligned calls
    std::uint64_t bytes = 0;        // bytes asked for by them
};

HeapCounts heapCounts();

// The difference of two snapshots (what happened between them), and a sum of such.
HeapCounts operator-(const HeapCounts &later, const HeapCounts &earlier);
HeapCounts operator+(const HeapCounts &one, const HeapCounts &other);

// The peak of the heap in use while work runs: the most that the blocks in use rose
// above their level at its start (by the allocator's usable sizes; blocks that work
// frees but did not allocate lower the level). Off outside these calls, where it
// would cost every allocation a look-up.
template <typename Work>
std::int64_t heapPeakOf(Work &&work);
void startPeakTracking();
std::int64_t stopPeakTracking();

template <typename Work>
std::int64_t heapPeakOf(Work &&work) {
    startPeakTracking();
    work();
    return stopPeakTracking();
}

// The bytes of the heap's blocks in use now, as the allocator accounts them
// (mallinfo2: in use in the arenas plus mapped blocks).
std::int64_t liveHeapBytes();

}  // namespace pellar::bench
