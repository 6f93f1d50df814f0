// The applet's benchmarks: cost per message against its libxml2 floor, growth with the
// size of a message and with each shape of payload, and memory over a long session.
// See README.md.

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "Benchmarks.h"
#include "Counting.h"
#include "HeapCounter.h"
#include "Payloads.h"
#include "Session.h"

namespace {

// The memory figures are only worth something when the applet's own allocations reach
// the counting allocator: one message must show up in the counts.
bool heapCountingReachesApplet() {
    pellar::bench::BenchHost host;
    const pellar::bench::Session session(host);
    if (!session.error().empty()) {
        std::fprintf(stderr, "cannot load the applet: %s\n", session.error().c_str());
        return false;
    }
    pellar::kit::OwnedRecord message = pellar::bench::uiMessage(u"ShowView", pellar::bench::showViewPayload());
    const auto before = pellar::bench::heapCounts();
    session.deliver(message);
    if ((pellar::bench::heapCounts() - before).allocations == 0) {
        std::fprintf(stderr, "the applet's allocations do not reach the counting allocator\n");
        return false;
    }
    return true;
}

// --count=ROW [--runs=N]: runs one row's work N times (default 200) for callgrind to
// count, instead of the benchmarks (count.sh). 0 when the row ran.
int countRow(int argc, char **argv) {
    std::string row;
    std::int64_t runs = 200;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument(argv[index]);
        if (argument.starts_with("--count=")) {
            row = argument.substr(8);
        } else if (argument.starts_with("--runs=")) {
            runs = std::stoll(std::string(argument.substr(7)));
        }
    }
    std::string failure;
    if (!pellar::bench::countMessageRow(row, runs, failure) && !pellar::bench::countScalingRow(row, runs, failure)) {
        std::fprintf(stderr, "no row %s to count\n", row.c_str());
        return 1;
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "%s: %s\n", row.c_str(), failure.c_str());
        return 1;
    }
    std::printf("%s: %lld runs\n", row.c_str(), static_cast<long long>(runs));
    return 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc > 1 && std::string_view(argv[1]).starts_with("--count=")) {
        pellar::bench::startCounting();
        return countRow(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    if (!heapCountingReachesApplet()) {
        return 1;
    }
    // The memory session first: its resident sizes are then those of a process that has
    // done nothing else yet.
    pellar::bench::registerMemoryBenchmarks();
    pellar::bench::registerMessageBenchmarks();
    pellar::bench::registerScalingBenchmarks();
    pellar::bench::registerShapeBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    pellar::bench::printShapeGrowth();
    benchmark::Shutdown();
    return 0;
}
