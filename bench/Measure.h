#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <functional>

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

// The peak of the heap during one run of something (heapPeakOf), in KiB.
inline void reportPeak(benchmark::State &state, const char *name, std::int64_t bytes) {
    state.counters[name] = static_cast<double>(bytes) / 1024.0;
}

// A message's two floors (Libxml2Floor.h: the tight one, with one XPath context for
// every document, and the loose one, with a context per document) and the message's
// cost in multiples of each, measured in this run by turns (a chunk of messages and a
// chunk of each floor, up to ten times over as many runs as the message's own loop
// had), so that a change in the load of the machine during the run touches all alike.
struct FloorRatios {
    double floorSeconds;       // tight floor, per run
    double ratio;              // message time / tight floor time
    double looseFloorSeconds;  // loose floor, per run
    double looseRatio;         // message time / loose floor time
};

template <typename Message, typename Floor, typename LooseFloor>
FloorRatios measureAgainstFloors(std::int64_t runs, Message &&message, Floor &&floor, LooseFloor &&looseFloor) {
    const std::int64_t turns = std::clamp<std::int64_t>(runs, 3, 12);
    const std::int64_t perTurn = std::max<std::int64_t>(1, runs / turns);
    for (int warm = 0; warm < 3; ++warm) {
        message();
        floor();
        looseFloor();
    }
    const auto timeChunk = [perTurn](auto &work) {
        const Clock::time_point start = Clock::now();
        for (std::int64_t run = 0; run < perTurn; ++run) {
            work();
        }
        return secondsSince(start);
    };
    // Each goes first in every third turn: what one leaves behind in the heap and the
    // caches then weighs on all alike.
    double seconds[3] = {0, 0, 0};
    for (std::int64_t turn = 0; turn < turns; ++turn) {
        for (std::int64_t slot = 0; slot < 3; ++slot) {
            switch ((turn + slot) % 3) {
                case 0:
                    seconds[0] += timeChunk(message);
                    break;
                case 1:
                    seconds[1] += timeChunk(floor);
                    break;
                default:
                    seconds[2] += timeChunk(looseFloor);
                    break;
            }
        }
    }
    const auto perRun = static_cast<double>(turns * perTurn);
    return {seconds[1] / perRun, seconds[1] > 0 ? seconds[0] / seconds[1] : 0.0, seconds[2] / perRun,
            seconds[2] > 0 ? seconds[0] / seconds[2] : 0.0};
}

// Runs work runs times inside one function that is never inlined, so that callgrind
// can count its instructions alone (--toggle-collect, see count.sh).
void countedRuns(std::int64_t runs, const std::function<void()> &work);

// The resident set of the process in KiB (/proc/self/statm).
std::int64_t residentKiB();

}  // namespace pellar::bench
