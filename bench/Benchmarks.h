#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pellar::bench {

// The families of benchmarks (main registers the memory session first).
void registerMemoryBenchmarks();
void registerMessageBenchmarks();
void registerScalingBenchmarks();
void registerShapeBenchmarks();
// The table of the Shapes/ rows that ran (nothing when none did).
void printShapeGrowth();

// The work of one row, run runs times for callgrind to count (main's --count, count.sh):
// "Message/<name>", "Floor/<name>" or "LooseFloor/<name>" of the message family, and
// "Scaling/UserContextData/entries:N" with its "Floor/" and "LooseFloor/" forms
// ("Floor/UserContextData/entries:N"). False for a row the family does not have;
// failure says why a row it has could not run.
bool countMessageRow(std::string_view row, std::int64_t runs, std::string &failure);
bool countScalingRow(std::string_view row, std::int64_t runs, std::string &failure);

}  // namespace pellar::bench
