/*
 * Makes one chosen allocation of a run fail. The wrapped malloc and calloc and the replaced
 * operator new ask failsNow, which counts while armed and picks the allocation whose number equals
 * failing; the others go on to the real allocator. A caller brackets the code under test with arm
 * and disarm, and HostScope suspends the count inside that stretch.
 */
#include "AllocationHooks.h"

#include <cstdlib>
#include <new>

extern "C" {
void *__real_malloc(std::size_t size);                     // NOLINT(bugprone-reserved-identifier)
void *__real_calloc(std::size_t count, std::size_t size);  // NOLINT(bugprone-reserved-identifier)
}

namespace pellar::alloc {

namespace {
bool armed = false;
long numbered = 0;
long failing = 0;
bool reached = false;
}  // namespace

// Numbers one allocation; true when it is the one to fail.
bool failsNow() {
    if (!armed) {
        return false;
    }
    ++numbered;
    // Equality makes a single allocation fail: later ones have higher numbers and succeed. With
    // failing at 0 none fails, since the count starts at 1.
    if (numbered == failing) {
        reached = true;
        // Where the failing allocation is made, for the one who reads a broken point.
        if (std::getenv("PELLAR_SWEEP_TRACE") != nullptr) {
            // Allocations made by the trace itself must not shift the count.
            armed = false;
            traceFailingAllocation();
            armed = true;
        }
        // Comes after the trace, whose own calls could overwrite the error state.
        leaveAllocationFailure();
        return true;
    }
    return false;
}

void *plainMalloc(std::size_t size) { return failsNow() ? nullptr : __real_malloc(size); }

void *newBlock(std::size_t size) {
    void *block = plainMalloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return block;
}

void arm(long failAt) {
    numbered = 0;
    failing = failAt;
    reached = false;
    armed = true;
}

bool disarm() {
    armed = false;
    return reached;
}

long allocationsSinceArm() { return numbered; }

// The former state is restored, not simply set to true, so leaving a nested scope does not resume
// the count early.
HostScope::HostScope() : wasArmed(armed) { armed = false; }
HostScope::~HostScope() { armed = wasArmed; }

}  // namespace pellar::alloc

extern "C" {
// NOLINTNEXTLINE(bugprone-reserved-identifier)
void *__wrap_malloc(std::size_t size) { return pellar::alloc::failsNow() ? nullptr : __real_malloc(size); }
// NOLINTNEXTLINE(bugprone-reserved-identifier)
void *__wrap_calloc(std::size_t count, std::size_t size) {
    return pellar::alloc::failsNow() ? nullptr : __real_calloc(count, size);
}
}

void *operator new(std::size_t size) { return pellar::alloc::newBlock(size); }
void *operator new[](std::size_t size) { return pellar::alloc::newBlock(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    // malloc may answer null for size 0, which the caller would take for a failure.
    return pellar::alloc::plainMalloc(size == 0 ? 1 : size);
}
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
    return pellar::alloc::plainMalloc(size == 0 ? 1 : size);
}
void operator delete(void *block) noexcept { std::free(block); }
void operator delete[](void *block) noexcept { std::free(block); }
void operator delete(void *block, std::size_t) noexcept { std::free(block); }
void operator delete[](void *block, std::size_t) noexcept { std::free(block); }
