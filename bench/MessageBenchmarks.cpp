// One benchmark per inbound message, each beside its floor: Message/<name> drives the
// built applet through processMessage with the bench host's peers answering at once;
// Floor/<name> is libxml2 alone doing the message's unavoidable XML work. The message
// row carries its floor measured again after its own loop, by turns with the message
// (floor_us), and the ratio of the two (x_floor); both rows carry the heap allocations
// and bytes per message.

#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <vector>

#include "Benchmarks.h"
#include "Libxml2Floor.h"
#include "Measure.h"
#include "Payloads.h"
#include "WarmApplet.h"

namespace pellar::bench {

namespace {

struct MessageCase {
    const char *name;
    const char16_t *messageName;
    std::u16string payload;
    const char16_t *jumpAnswer;
    // Null for the messages that have no XML work at all.
    std::function<bool(Libxml2Floor &, const std::u16string &)> floor;
};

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

void runMessage(benchmark::State &state, const MessageCase &messageCase) {
    WarmApplet applet(state);
    if (!applet.ready()) {
        return;
    }
    applet.host.jumpAnswer = messageCase.jumpAnswer;
    kit::OwnedRecord message = uiMessage(messageCase.messageName, messageCase.payload);
    for (int warm = 0; warm < 10; ++warm) {
        applet.session.deliver(message);
    }

    const HeapCounts before = heapCounts();
    for (auto _ : state) {
        applet.session.deliver(message);
    }
    reportHeap(state, heapCounts() - before);

    if (messageCase.floor) {
        Libxml2Floor floor;
        const FloorRatio measured = measureAgainstFloor(
            state.iterations(), [&] { applet.session.deliver(message); },
            [&] { benchmark::DoNotOptimize(messageCase.floor(floor, message.payload)); });
        state.counters["floor_us"] = measured.floorSeconds * 1e6;
        state.counters["x_floor"] = measured.ratio;
    }
}

void runFloor(benchmark::State &state, const MessageCase &messageCase) {
    Libxml2Floor floor;
    if (!messageCase.floor(floor, messageCase.payload)) {
        state.SkipWithError("the floor did not do the message's work");
        return;
    }
    const HeapCounts before = heapCounts();
    for (auto _ : state) {
        benchmark::DoNotOptimize(messageCase.floor(floor, messageCase.payload));
    }
    reportHeap(state, heapCounts() - before);
}

}  // namespace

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
