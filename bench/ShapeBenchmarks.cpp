// What each shape of payload costs as it grows: a hostile peer chooses the shape, and no
// shape within the documented limits may cost more than linear time. Each row delivers
// one ShowView whose payload is the shape at 10 KB, 100 KB or 1 MB (ShowView does
// nothing but parse its payload) and reports its cost per byte, its growth (per byte
// against the same shape at 10 KB: 1.0 is linear) and its cost against plain text of the
// same size (x_text). A table of all rows follows the run.

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

#include "Benchmarks.h"
#include "Measure.h"
#include "Payloads.h"
#include "ShapePayloads.h"
#include "WarmApplet.h"

namespace pellar::bench {

namespace {

constexpr std::size_t shapeSizes[] = {10000, 100000, 1000000};

struct ShapeResult {
    double nsPerByte = 0;
    bool parsed = false;
};

// Each row's result, by shape and size, for the growth and x_text of later rows and the
// table after the run.
std::map<std::string, std::map<std::size_t, ShapeResult>> &shapeResults() {
    static std::map<std::string, std::map<std::size_t, ShapeResult>> results;
    return results;
}

const ShapeResult *resultOf(const std::string &shape, std::size_t size) {
    const auto &results = shapeResults();
    const auto row = results.find(shape);
    if (row == results.end()) {
        return nullptr;
    }
    const auto at = row->second.find(size);
    return at == row->second.end() ? nullptr : &at->second;
}

void reportAgainst(benchmark::State &state, const char *counter, const ShapeResult *reference, double nsPerByte) {
    if (reference != nullptr && reference->nsPerByte > 0) {
        state.counters[counter] = nsPerByte / reference->nsPerByte;
    }
}

void runShape(benchmark::State &state, const PayloadShape &shape, std::size_t size) {
    WarmApplet applet(state);
    if (!applet.ready()) {
        return;
    }
    kit::OwnedRecord message = uiMessage(u"ShowView", shape.payload(size));
    // The first delivery warms up and tells whether the payload parsed (a refused one
    // answers "<error/>").
    ShapeResult result;
    result.parsed = applet.session.answers(message, u"Success");
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        applet.session.deliver(message);
    }
    const auto bytes = static_cast<double>(message.payload.size());
    result.nsPerByte = secondsSince(start) / static_cast<double>(state.iterations()) * 1e9 / bytes;
    state.counters["bytes"] = bytes;
    state.counters["ns_per_byte"] = result.nsPerByte;
    state.counters["parsed"] = result.parsed ? 1 : 0;
    reportAgainst(state, "growth", resultOf(shape.name, shapeSizes[0]), result.nsPerByte);
    reportAgainst(state, "x_text", resultOf("text", size), result.nsPerByte);
    shapeResults()[shape.name][size] = result;
}

void printRatio(const ShapeResult *row, const ShapeResult *reference) {
    if (row != nullptr && reference != nullptr && reference->nsPerByte > 0) {
        std::printf(" %8.2f", row->nsPerByte / reference->nsPerByte);
    } else {
        std::printf(" %8s", "");
    }
}

}  // namespace

void registerShapeBenchmarks() {
    for (const PayloadShape &shape : payloadShapes()) {
        for (const std::size_t size : shapeSizes) {
            benchmark::RegisterBenchmark(
                (std::string("Shapes/") + shape.name + "/bytes:" + std::to_string(size)).c_str(),
                [&shape, size](benchmark::State &state) { runShape(state, shape, size); })
                ->Unit(benchmark::kMillisecond);
        }
    }
}

void printShapeGrowth() {
    if (shapeResults().empty()) {
        return;
    }
    std::printf(
        "\nShapes: ns per byte at 10 KB, 100 KB, 1 MB; growth 1 MB against 10 KB; "
        "1 MB against 1 MB of text; parsed at 1 MB\n");
    std::printf("%-14s %8s %8s %8s %8s %8s %s\n", "shape", "10KB", "100KB", "1MB", "growth", "x_text", "parsed");
    for (const PayloadShape &shape : payloadShapes()) {
        std::printf("%-14s", shape.name);
        for (const std::size_t size : shapeSizes) {
            const ShapeResult *row = resultOf(shape.name, size);
            if (row != nullptr) {
                std::printf(" %8.2f", row->nsPerByte);
            } else {
                std::printf(" %8s", "");
            }
        }
        const ShapeResult *largest = resultOf(shape.name, shapeSizes[2]);
        printRatio(largest, resultOf(shape.name, shapeSizes[0]));
        printRatio(largest, resultOf("text", shapeSizes[2]));
        const char *parsed = largest == nullptr ? "" : (largest->parsed ? "yes" : "no");
        std::printf(" %s\n", parsed);
    }
}

}  // namespace pellar::bench
