// How the cost grows with the size of what a message carries: feature entries of a
// user context, entries of the local configuration loaded on the first configured
// lookup, and the bytes of a log-info payload. Each row reports its cost per entry or
// per byte (ns_per_entry, ns_per_byte) and the floor's (floor_ns_per_...), so that
// rows of one family can be compared: linear growth keeps the figure flat.

#include <benchmark/benchmark.h>
#include <string>
#include <string_view>

#include "Benchmarks.h"
#include "Libxml2Floor.h"
#include "Measure.h"
#include "Payloads.h"
#include "WarmApplet.h"

namespace pellar::bench {

namespace {

// A started, warmed-up applet and one message that it is sent again and again, beside
// its two floors (floor(Libxml2Floor &) does the floor's work); both peaks of the heap
// during one run are reported too.
template <typename Floor>
void runRepeated(benchmark::State &state, kit::OwnedRecord &message, const char *perUnit, double units, Floor &&floor) {
    WarmApplet applet(state);
    if (!applet.ready()) {
        return;
    }
    applet.session.deliver(message);

    const HeapCounts before = heapCounts();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        applet.session.deliver(message);
    }
    const double messageSeconds = secondsSince(start) / static_cast<double>(state.iterations());
    reportHeap(state, heapCounts() - before);
    state.counters[std::string("ns_per_") + perUnit] = messageSeconds * 1e9 / units;

    Libxml2Floor tight;
    Libxml2Floor loose(XPathUse::perDocument);
    const FloorRatios measured = measureAgainstFloors(
        state.iterations(), [&] { applet.session.deliver(message); }, [&] { benchmark::DoNotOptimize(floor(tight)); },
        [&] { benchmark::DoNotOptimize(floor(loose)); });
    state.counters[std::string("floor_ns_per_") + perUnit] = measured.floorSeconds * 1e9 / units;
    state.counters["x_floor"] = measured.ratio;
    state.counters[std::string("loose_floor_ns_per_") + perUnit] = measured.looseFloorSeconds * 1e9 / units;
    state.counters["x_loose"] = measured.looseRatio;
    reportPeak(state, "peak_KiB", heapPeakOf([&] { applet.session.deliver(message); }));
    tight.releaseBuffers();
    const HeapCounts floorBefore = heapCounts();
    reportPeak(state, "floor_peak_KiB", heapPeakOf([&] { floor(tight); }));
    state.counters["floor_allocs"] = static_cast<double>((heapCounts() - floorBefore).allocations);
}

kit::OwnedRecord userContextMessage(std::size_t entries) {
    return uiMessage(u"UserContextData", userContextPayload(entries));
}

void userContextEntries(benchmark::State &state) {
    kit::OwnedRecord message = userContextMessage(static_cast<std::size_t>(state.range(0)));
    runRepeated(state, message, "entry", static_cast<double>(state.range(0)),
                [&](Libxml2Floor &floor) { return floor.userContext(message.payload); });
}

void dumpUILogsBytes(benchmark::State &state) {
    kit::OwnedRecord message = uiMessage(u"DumpUILogs", dumpUILogsPayload(static_cast<std::size_t>(state.range(0))));
    runRepeated(state, message, "byte", static_cast<double>(message.payload.size()),
                [&](Libxml2Floor &floor) { return floor.dumpUILogs(message.payload); });
}

// The first configured lookup of a freshly loaded applet loads the whole configuration
// file; every iteration therefore loads a new copy of the applet (outside the timed
// part). Timed: that first learn-more action. Its cost beyond a second, warm one is the
// load, reported per entry (load_ns_per_entry) beside the floor of the load, which each
// run also times once.
void localConfigEntries(benchmark::State &state) {
    const auto entries = static_cast<std::size_t>(state.range(0));
    const ConfigFile config(entries);
    kit::OwnedRecord learnMore = uiMessage(u"HandleMessageFromUI", learnMorePayload());
    const std::u16string answer = config.pathAnswer();
    Libxml2Floor floor;
    if (!floor.loadConfig(answer)) {
        state.SkipWithError("the floor did not load the configuration");
        return;
    }
    double firstSeconds = 0;
    double loadSeconds = 0;
    double floorSeconds = 0;
    HeapCounts firstHeap;
    for (auto _ : state) {
        BenchHost host;
        host.configPathAnswer = answer;
        const Session session(host);
        if (!session.error().empty()) {
            state.SkipWithError(session.error().c_str());
            break;
        }
        const HeapCounts heapBefore = heapCounts();
        const Clock::time_point first = Clock::now();
        session.deliver(learnMore);
        const double firstRun = secondsSince(first);
        firstHeap = firstHeap + (heapCounts() - heapBefore);
        const Clock::time_point second = Clock::now();
        session.deliver(learnMore);
        const double warmRun = secondsSince(second);
        state.SetIterationTime(firstRun);
        firstSeconds += firstRun;
        loadSeconds += firstRun - warmRun;
        // The floor of the load, by turns with the applet's.
        const Clock::time_point floorStart = Clock::now();
        benchmark::DoNotOptimize(floor.loadConfig(answer));
        floorSeconds += secondsSince(floorStart);
    }
    const auto runs = static_cast<double>(state.iterations());
    reportHeap(state, firstHeap);
    const auto perEntry = static_cast<double>(entries);
    state.counters["ns_per_entry"] = firstSeconds / runs * 1e9 / perEntry;
    state.counters["load_ns_per_entry"] = loadSeconds / runs * 1e9 / perEntry;
    state.counters["floor_ns_per_entry"] = floorSeconds / runs * 1e9 / perEntry;
    state.counters["x_floor"] = loadSeconds / floorSeconds;
}

}  // namespace

bool countScalingRow(std::string_view row, std::int64_t runs, std::string &failure) {
    constexpr std::string_view rowName = "UserContextData/entries:";
    const auto at = row.find(rowName);
    if (at == std::string_view::npos) {
        return false;
    }
    const std::string_view family = row.substr(0, at);
    const auto entries = static_cast<std::size_t>(std::stoull(std::string(row.substr(at + rowName.size()))));
    kit::OwnedRecord message = userContextMessage(entries);
    if (family == "Scaling/") {
        WarmApplet applet(failure);
        if (applet.ready()) {
            applet.session.deliver(message);
            countedRuns(runs, [&] { applet.session.deliver(message); });
        }
        return true;
    }
    if (family == "Floor/" || family == "LooseFloor/") {
        Libxml2Floor floor(family == "Floor/" ? XPathUse::shared : XPathUse::perDocument);
        floor.userContext(message.payload);
        countedRuns(runs, [&] { floor.userContext(message.payload); });
        return true;
    }
    return false;
}

void registerScalingBenchmarks() {
    benchmark::RegisterBenchmark("Scaling/UserContextData", userContextEntries)
        ->ArgName("entries")
        ->Arg(10)
        ->Arg(1000)
        ->Arg(100000)
        ->Unit(benchmark::kMicrosecond);
    // Each run loads a fresh applet: a fixed number of runs, so that the untimed
    // loading does not stretch the benchmark.
    for (const auto &[entries, runs] : {std::pair{10, 200}, std::pair{1000, 100}, std::pair{100000, 5}}) {
        benchmark::RegisterBenchmark("Scaling/LocalConfig", localConfigEntries)
            ->ArgName("entries")
            ->Arg(entries)
            ->Iterations(runs)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("Scaling/DumpUILogs", dumpUILogsBytes)
        ->ArgName("bytes")
        ->Arg(1000)
        ->Arg(1000000)
        ->Arg(10000000)
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace pellar::bench
