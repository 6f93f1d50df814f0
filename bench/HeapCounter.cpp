// Counts the C heap's work without LD_PRELOAD: the executable defines the malloc family
// itself and forwards to glibc's own entry points (__libc_malloc and friends). An
// executable's definitions come first in the global scope, so every shared object,
// the applet loaded later with dlopen included, binds its malloc calls to these.
// The program is single-threaded while it measures; plain counters are enough.

#include "HeapCounter.h"

#include <cerrno>
#include <cstddef>
#include <malloc.h>
#include <unistd.h>

extern "C" {
// glibc's allocator under its own names (exported by libc.so.6).
void *__libc_malloc(std::size_t size);                           // NOLINT(bugprone-reserved-identifier)
void __libc_free(void *block);                                   // NOLINT(bugprone-reserved-identifier)
void *__libc_calloc(std::size_t count, std::size_t size);        // NOLINT(bugprone-reserved-identifier)
void *__libc_realloc(void *block, std::size_t size);             // NOLINT(bugprone-reserved-identifier)
void *__libc_memalign(std::size_t alignment, std::size_t size);  // NOLINT(bugprone-reserved-identifier)
}

namespace {

std::uint64_t allocationCount = 0;
std::uint64_t allocatedBytes = 0;
bool trackingPeak = false;
std::int64_t trackedLevel = 0;
std::int64_t trackedPeak = 0;

void track(std::int64_t change) {
    trackedLevel += change;
    if (trackedLevel > trackedPeak) {
        trackedPeak = trackedLevel;
    }
}

std::int64_t usableSize(void *block) { return static_cast<std::int64_t>(malloc_usable_size(block)); }

void *counted(void *block, std::size_t size) {
    if (block != nullptr) {
        ++allocationCount;
        allocatedBytes += size;
        if (trackingPeak) {
            track(usableSize(block));
        }
    }
    return block;
}

void *alignedBlock(std::size_t alignment, std::size_t size) { return counted(__libc_memalign(alignment, size), size); }

std::size_t pageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

}  // namespace

extern "C" {

void *malloc(std::size_t size) noexcept { return counted(__libc_malloc(size), size); }

void free(void *block) noexcept {
    if (trackingPeak && block != nullptr) {
        track(-usableSize(block));
    }
    __libc_free(block);
}

void *calloc(std::size_t count, std::size_t size) noexcept { return counted(__libc_calloc(count, size), count * size); }

void *realloc(void *block, std::size_t size) noexcept {
    if (block == nullptr) {
        return malloc(size);
    }
    if (size == 0) {
        free(block);
        return nullptr;
    }
    const std::int64_t before = trackingPeak ? usableSize(block) : 0;
    void *moved = __libc_realloc(block, size);
    if (moved != nullptr && trackingPeak) {
        track(-before);
    }
    return counted(moved, size);
}

void *memalign(std::size_t alignment, std::size_t size) noexcept { return alignedBlock(alignment, size); }

void *aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return alignedBlock(alignment, size); }

int posix_memalign(void **out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment < sizeof(void *) || (alignment & (alignment - 1)) != 0) {
        return EINVAL;
    }
    void *block = alignedBlock(alignment, size);
    if (block == nullptr) {
        return ENOMEM;
    }
    *out = block;
    return 0;
}

void *valloc(std::size_t size) noexcept { return alignedBlock(pageSize(), size); }

void *pvalloc(std::size_t size) noexcept {
    const std::size_t page = pageSize();
    return alignedBlock(page, (size + page - 1) & ~(page - 1));
}

}  // extern "C"

namespace pellar::bench {

HeapCounts heapCounts() { return {allocationCount, allocatedBytes}; }

HeapCounts operator-(const HeapCounts &later, const HeapCounts &earlier) {
    return {later.allocations - earlier.allocations, later.bytes - earlier.bytes};
}

HeapCounts operator+(const HeapCounts &one, const HeapCounts &other) {
    return {one.allocations + other.allocations, one.bytes + other.bytes};
}

void startPeakTracking() {
    trackedLevel = 0;
    trackedPeak = 0;
    trackingPeak = true;
}

std::int64_t stopPeakTracking() {
    trackingPeak = false;
    return trackedPeak;
}

std::int64_t liveHeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<std::int64_t>(info.uordblks + info.hblkhd);
}

}  // namespace pellar::bench
