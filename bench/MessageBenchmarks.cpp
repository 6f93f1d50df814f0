// One benchmark per inbound message, each beside its floor: Message/<name> drives the
// built applet through processMessage with the bench host's peers answering at once;
// Floor/<name> is libxml2 alone doing the message's unavoidable XML work (the tight
// floor: one XPath context for every document). The message row carries both floors
// measured again after its own loop, by turns with the message (floor_us and the loose
// floor's loose_floor_us), and the ratios (x_floor, x_loose); both rows carry the heap
// allocations and bytes per message and the peak of the heap during one message.

#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Benchmarks.h"
#include "Libxml2Floor.h"
#include "Measure.h"
#include "Payloads.h"
#include "WarmApplet.h"

namespace pellar::bench {

namespace {

// One row of the table behind the timed benchmarks and the counted runs: what to deliver, how the
// host answers the jump, and the libxml2 work to compare with. An empty floor leaves out the Floor
// benchmark and the ratio columns.
struct MessageCase {
    const char *name;
    const char16_t *messageName;
    std::u16string payload;
    const char16_t *jumpAnswer;
    // Null for the messages that have no XML work at all.
    std::function<bool(Libxml2Floor &, const std::u16string &)> floor;
};

// The table is built on the first call and kept until the program ends, so the pointers that
// findCase hands out stay valid as long as nobody changes the vector.
std::vector<MessageCase> &messageCases() {
    static std::vector<MessageCase> cases{
        {"ShowView", u"ShowView", showViewPayload(), u"0",
         [](Libxml2Floor &floor, const std::u16string &payload) { return floor.showView(payload); }},
        {"OnUIQuit", u"OnUIQuit", u"<quit/>", u"0", nullptr},
        {"Init", u"Init", initPayload(), u"0",
         [](Libxml2Floor &floor, const std::u16string &payload) { return floor.init(payload); }},
        {"UserContextData", u"UserContextData", userContextPayload(8), u"0",
         [](Libxml2Floor &floor, const std::u16string &payload) { return floor.userContext(payload); }},
        {"SigningOut", u"SigningOut", u"<signOut/>", u"0", nullptr},
        {"DumpUILogs", u"DumpUILogs", dumpUILogsPayload(120), u"0",
         [](Libxml2Floor &floor, const std::u16string &payload) { return floor.dumpUILogs(payload); }},
        {"UI.search", u"HandleMessageFromUI", searchPayload(), u"0",
         [](Libxml2Floor &floor, const std::u16string &payload) { return floor.search(payload, false); }},
        {"UI.learnMore", u"HandleMessageFromUI", learnMorePayload(), u"0",
         [](Libxml2Floor &floor, const std::u16string &payload) { return floor.learnMore(payload); }},
        {"UI.noNetwork", u"HandleMessageFromUI", searchPayload(), u"66",
         [](Libxml2Floor &floor, const std::u16string &payload) { return floor.search(payload, true); }},
    };
    return cases;
}

// Names must match exactly, including the "UI." prefix of the three cases that share
// HandleMessageFromUI. Returns null for an unknown name.
const MessageCase *findCase(std::string_view name) {
    for (const MessageCase &messageCase : messageCases()) {
        if (name == messageCase.name) {
            return &messageCase;
        }
    }
    return nullptr;
}

// Ten deliveries before anything is counted keep one-time work, such as loading the configuration
// on the first configured lookup, out of the per-message figures.
void warmDeliveries(const WarmApplet &applet, kit::OwnedRecord &message) {
    for (int warm = 0; warm < 10; ++warm) {
        applet.session.deliver(message);
    }
}

// Warm up first, then the timed loop, then the heap figures, and the floors last. The later steps
// deliver further messages, so they must stay behind the reading of the heap counts.
void runMessage(benchmark::State &state, const MessageCase &messageCase) {
    WarmApplet applet(state);
    if (!applet.ready()) {
        return;
    }
    // Set before the warm-up, so that the warm deliveries take the same path as the timed ones;
    // for UI.noNetwork that is the answer 66.
    applet.host.jumpAnswer = messageCase.jumpAnswer;
    kit::OwnedRecord message = uiMessage(messageCase.messageName, messageCase.payload);
    warmDeliveries(applet, message);

    const HeapCounts before = heapCounts();
    for (auto _ : state) {
        applet.session.deliver(message);
    }
    // The difference covers the loop alone and is divided by the iterations: 5,000 allocations
    // over 1,000 iterations show as 5. The delivery that measures the peak comes afterwards and is
    // not in it.
    reportHeap(state, heapCounts() - before);
    reportPeak(state, "peak_KiB", heapPeakOf([&] { applet.session.deliver(message); }));

    if (messageCase.floor) {
        Libxml2Floor floor;
        Libxml2Floor looseFloor(XPathUse::perDocument);
        // The message is timed again here, in turns with both floors, so the ratios do not use the
        // loop's own time. With 1,000 iterations each of the three gets 12 turns of 83 runs.
        const FloorRatios measured = measureAgainstFloors(
            state.iterations(), [&] { applet.session.deliver(message); },
            [&] { benchmark::DoNotOptimize(messageCase.floor(floor, message.payload)); },
            [&] { benchmark::DoNotOptimize(messageCase.floor(looseFloor, message.payload)); });
        state.counters["floor_us"] = measured.floorSeconds * 1e6;
        state.counters["x_floor"] = measured.ratio;
        state.counters["loose_floor_us"] = measured.looseFloorSeconds * 1e6;
        state.counters["x_loose"] = measured.looseRatio;
    }
}

// Called only for cases that have a floor, since calling an empty std::function would throw.
void runFloor(benchmark::State &state, const MessageCase &messageCase) {
    Libxml2Floor floor;
    // This first run checks the result and also fills the buffers the floor reuses, so the loop
    // measures a warm floor.
    if (!messageCase.floor(floor, messageCase.payload)) {
        state.SkipWithError("the floor did not do the message's work");
        return;
    }
    const HeapCounts before = heapCounts();
    for (auto _ : state) {
        benchmark::DoNotOptimize(messageCase.floor(floor, messageCase.payload));
    }
    reportHeap(state, heapCounts() - before);
    // Must follow the loop and precede the peak: buffers still held from earlier runs would not be
    // counted as growth during the measured run.
    floor.releaseBuffers();
    reportPeak(state, "peak_KiB", heapPeakOf([&] { messageCase.floor(floor, messageCase.payload); }));
}

}  // namespace

// Runs one row, named as in the benchmark list, through countedRuns. True means the row was
// recognised here, even if it could not be run; false means that it is no row of this table.
bool countMessageRow(std::string_view row, std::int64_t runs, std::string &failure) {
    const auto split = row.find('/');
    if (split == std::string_view::npos) {
        return false;
    }
    // Only the first slash splits. "Floor/UserContextData/entries:10" gives the name
    // "UserContextData/entries:10", which matches no case, so the row is refused here and left to
    // countScalingRow.
    const std::string_view family = row.substr(0, split);
    const MessageCase *messageCase = findCase(row.substr(split + 1));
    if (messageCase == nullptr) {
        return false;
    }
    if (family == "Message") {
        WarmApplet applet(failure);
        if (applet.ready()) {
            applet.host.jumpAnswer = messageCase->jumpAnswer;
            kit::OwnedRecord message = uiMessage(messageCase->messageName, messageCase->payload);
            warmDeliveries(applet, message);
            // Start-up and warm-up happen outside countedRuns, so a count limited to that function
            // sees deliveries only.
            countedRuns(runs, [&] { applet.session.deliver(message); });
        }
        return true;
    }
    // LooseFloor exists only for counted runs; the timed benchmarks show the loose floor as
    // columns of the message row. A case without a floor, such as Floor/OnUIQuit, falls through to
    // false.
    if ((family == "Floor" || family == "LooseFloor") && messageCase->floor) {
        Libxml2Floor floor(family == "Floor" ? XPathUse::shared : XPathUse::perDocument);
        if (!messageCase->floor(floor, messageCase->payload)) {
            failure = "the floor did not do the message's work";
            return true;
        }
        countedRuns(runs, [&] { messageCase->floor(floor, messageCase->payload); });
        return true;
    }
    return false;
}

// Registers each floor just before its message, so the two rows stand together in the output.
void registerMessageBenchmarks() {
    for (const MessageCase &messageCase : messageCases()) {
        if (messageCase.floor) {
            benchmark::RegisterBenchmark((std::string("Floor/") + messageCase.name).c_str(), runFloor, messageCase)
                ->Unit(benchmark::kMicrosecond);
        }
        benchmark::RegisterBenchmark((std::string("Message/") + messageCase.name).c_str(), runMessage, messageCase)
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace pellar::bench
