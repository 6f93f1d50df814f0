#pragma once

namespace pellar::bench {

// The families of benchmarks, registered by main in this order.
void registerMessageBenchmarks();
void registerScalingBenchmarks();
void registerMemoryBenchmarks();

}  // namespace pellar::bench
