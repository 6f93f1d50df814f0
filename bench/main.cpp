// The applet's benchmarks: cost per message against its libxml2 floor, growth with the
// size of a message, and memory over a long session. See README.md.

#include <benchmark/benchmark.h>
#include <cstdio>

#include "Benchmarks.h"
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

}  // namespace

int main(int argc, char **argv) {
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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
