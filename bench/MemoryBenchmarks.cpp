// The applet's memory over a long run: one applet serves a session of every inbound
// message in turn, and the resident size and the live heap are read after the first
// 1,000 messages and again at the end (1,000,000 messages unless
// PELLAR_BENCH_MESSAGES says otherwise, as the CI smoke run does). A leak or a cache
// that only grows shows as growth between the two readings.

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "Benchmarks.h"
#include "Measure.h"
#include "Payloads.h"
#include "WarmApplet.h"

namespace pellar::bench {

namespace {

constexpr std::int64_t firstReading = 1000;

std::int64_t sessionLength() {
    const char *configured = std::getenv("PELLAR_BENCH_MESSAGES");
    const std::int64_t length = configured != nullptr ? std::atoll(configured) : 1000000;
    return length > firstReading ? length : firstReading;
}

struct Step {
    kit::OwnedRecord message;
    const char16_t *jumpAnswer;
};

std::vector<Step> sessionSteps() {
    std::vector<Step> steps;
    const auto add = [&](const char16_t *name, std::u16string payload, const char16_t *jumpAnswer = u"0") {
        steps.push_back({uiMessage(name, std::move(payload)), jumpAnswer});
    };
    add(u"ShowView", showViewPayload());
    add(u"Init", initPayload());
    add(u"UserContextData", userContextPayload(8));
    add(u"HandleMessageFromUI", searchPayload());
    add(u"HandleMessageFromUI", learnMorePayload());
    add(u"DumpUILogs", dumpUILogsPayload(120));
    add(u"HandleMessageFromUI", searchPayload(), u"66");
    add(u"zhdc.app.UserContextData", userContextPayload(8));
    add(u"OnUIQuit", u"<quit/>");
    add(u"SigningOut", u"<signOut/>");
    return steps;
}

void residentOverSession(benchmark::State &state) {
    WarmApplet applet(state);
    if (!applet.ready()) {
        return;
    }
    std::vector<Step> steps = sessionSteps();
    const std::int64_t length = sessionLength();
    std::int64_t sent = 0;
    const auto run = [&](std::int64_t until) {
        for (; sent < until; ++sent) {
            Step &step = steps[static_cast<std::size_t>(sent) % steps.size()];
            applet.host.jumpAnswer = step.jumpAnswer;
            applet.session.deliver(step.message);
        }
    };
    std::int64_t residentAtFirst = 0;
    std::int64_t residentAtEnd = 0;
    std::int64_t heapAtFirst = 0;
    std::int64_t heapAtEnd = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        run(firstReading);
        residentAtFirst = residentKiB();
        heapAtFirst = liveHeapBytes();
        run(length);
        residentAtEnd = residentKiB();
        heapAtEnd = liveHeapBytes();
    }
    state.counters["messages"] = static_cast<double>(length);
    state.counters["rss_1k_KiB"] = static_cast<double>(residentAtFirst);
    state.counters["rss_end_KiB"] = static_cast<double>(residentAtEnd);
    state.counters["rss_growth_KiB"] = static_cast<double>(residentAtEnd - residentAtFirst);
    state.counters["heap_growth_B"] = static_cast<double>(heapAtEnd - heapAtFirst);
    state.counters["us_per_msg"] = secondsSince(start) * 1e6 / static_cast<double>(length);
}

}  // namespace

void registerMemoryBenchmarks() {
    // One long session is the measurement; repeating it would only take time.
    benchmark::RegisterBenchmark("Memory/ResidentOverSession", residentOverSession)
        ->Iterations(1)
        ->Repetitions(1)
        ->Unit(benchmark::kMillisecond);
}

}  // namespace pellar::bench
