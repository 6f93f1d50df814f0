#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>

#include "HeapCounter.h"

namespace pellar::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Allocations and heap bytes per iteration of the benchmark loop.
inline void reportHeap(benchmark::State &state, const HeapCounts &heap) {
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(heap.allocations), benchmark::Counter::kAvgIterations);
    state.counters["heap_B"] = benchmark::Counter(static_cast<double>(heap.bytes), benchmark::Counter::kAvgIterations,
                                                  benchmark::Counter::OneK::kIs1024);
}

// A message's floor and the message's cost in multiples of it, measured in this run by
// turns (a chunk of messages and a chunk of floors, up to ten times over as many runs
// as the message's own loop had), so that a change in the load of the machine during
// the run touches both alike.
struct FloorRatio {
    double floorSeconds;  // per run
    double ratio;         // message time / floor time
};

template <typename Message, typename Floor>
FloorRatio measureAgainstFloor(std::int64_t runs, Message &&message, Floor &&floor) {
    const std::int64_t turns = std::clamp<std::int64_t>(runs, 2, 10);
    const std::int64_t perTurn = std::max<std::int64_t>(1, runs / turns);
    for (int warm = 0; warm < 3; ++warm) {
        message();
        floor();
    }
    double messageSeconds = 0;
    double floorSeconds = 0;
    const auto timeChunk = [perTurn](auto &work) {
        const Clock::time_point start = Clock::now();
        for (std::int64_t run = 0; run < perTurn; ++run) {
            work();
        }
        return secondsSince(start);
    };
    // Each goes first every other turn: what one leaves behind in the heap and the
    // caches then weighs on both alike.
    for (std::int64_t turn = 0; turn < turns; ++turn) {
        if (turn % 2 == 0) {
            messageSeconds += timeChunk(message);
            floorSeconds += timeChunk(floor);
        } else {
            floorSeconds += timeChunk(floor);
            messageSeconds += timeChunk(message);
        }
    }
    return {floorSeconds / static_cast<double>(turns * perTurn),
            floorSeconds > 0 ? messageSeconds / floorSeconds : 0.0};
}

// The resident set of the process in KiB (/proc/self/statm).
std::int64_t residentKiB();

}  // namespace pellar::bench
