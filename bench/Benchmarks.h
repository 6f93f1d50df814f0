#pragma once

namespace pellar::bench {

// The families of benchmarks (main registers the memory session first).
void registerMemoryBenchmarks();
void registerMessageBenchmarks();
void registerScalingBenchmarks();

}  // namespace pellar::bench
