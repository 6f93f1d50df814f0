#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>

#include "HeapCounter.h"

namespace pellar::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Times count runs of work (after a few untimed ones); seconds per run.
template <typename Work>
double secondsPerRun(std::int64_t count, Work &&work) {
    for (int warm = 0; warm < 3; ++warm) {
        work();
    }
    const Clock::time_point start = Clock::now();
    for (std::int64_t run = 0; run < count; ++run) {
        work();
    }
    return secondsSince(start) / static_cast<double>(count > 0 ? count : 1);
}

// Allocations and heap bytes per iteration of the benchmark loop.
inline void reportHeap(benchmark::State &state, const HeapCounts &heap) {
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(heap.allocations), benchmark::Counter::kAvgIterations);
    state.counters["heap_B"] = benchmark::Counter(static_cast<double>(heap.bytes), benchmark::Counter::kAvgIterations,
                                                  benchmark::Counter::OneK::kIs1024);
}

// The floor of a message and the message's cost in multiples of it, both measured in
// this run, right after the message's own loop and over as many runs.
template <typename Floor>
void reportFloor(benchmark::State &state, double messageSeconds, Floor &&floor) {
    const double floorSeconds = secondsPerRun(state.iterations(), floor);
    state.counters["floor_us"] = floorSeconds * 1e6;
    state.counters["x_floor"] = floorSeconds > 0 ? messageSeconds / floorSeconds : 0.0;
}

// The resident set of the process in KiB (/proc/self/statm).
std::int64_t residentKiB();

}  // namespace pellar::bench
