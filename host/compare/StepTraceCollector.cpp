/*
 * Cuts a session's text trace into titled blocks while the events arrive. A step's start or the
 * session's end closes the current block; a text writer fills the buffer in between.
 */
#include "compare/StepTraceCollector.h"

namespace pellar::host {
namespace {

std::vector<std::string> linesOf(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty()) {
            out.push_back(line);
        }
    }
    return out;
}

}  // namespace

// The writer is built on current, which the class must therefore declare before text.
StepTraceCollector::StepTraceCollector() : title("before the first step"), text(current) {}

void StepTraceCollector::startBlock(std::string next) {
    // Stored first, while title and buffer still belong to the finished block.
    done.push_back({title, linesOf(current.str())});
    title = std::move(next);
    current.str({});
}

void StepTraceCollector::write(const TraceEvent &event) {
    switch (event.kind) {
        case TraceEvent::Kind::sessionStart:
            return;
        case TraceEvent::Kind::stepStart:
            startBlock(std::to_string(event.step) + ". " + event.text + "    [" + event.location + "]");
            return;  // the title holds what its line would
        case TraceEvent::Kind::sessionEnd:
            startBlock("the outcome");
            break;
        default:
            break;
    }
    text.write(event);
}

std::vector<StepTraceCollector::Block> StepTraceCollector::blocks() const {
    // Adds the open block to a copy, so collecting can go on.
    std::vector<Block> out = done;
    out.push_back({title, linesOf(current.str())});
    return out;
}

}  // namespace pellar::host
