/*
 * Splits the trace into titled blocks of text lines. text_ renders events into current_;
 * startBlock files what has gathered there under the old title and empties the stream for the next
 * block.
 */
#include "trace/StepTraceCollector.h"

namespace pellar::host {
namespace {

// Empty lines are dropped, so a block may have no lines at all.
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

StepTraceCollector::StepTraceCollector() : title_("before the first step"), text_(current_) {}

void StepTraceCollector::startBlock(std::string title) {
    done_.push_back({title_, linesOf(current_.str())});
    title_ = std::move(title);
    current_.str({});
}

void StepTraceCollector::write(const TraceEvent &event) {
    switch (event.kind) {
        case TraceEvent::Kind::sessionStart:
            return;
        case TraceEvent::Kind::stepStart:
            startBlock(std::to_string(event.number) + ". " + event.text + "    [" + event.location + "]");
            return;  // the title holds what its line would
        case TraceEvent::Kind::sessionEnd:
            startBlock("the outcome");
            // Goes on to the writer below, so the outcome's text lands in the block just opened.
            break;
        default:
            break;
    }
    text_.write(event);
}

std::vector<StepTraceCollector::Block> StepTraceCollector::blocks() const {
    // Works on a copy and adds the block still open, so asking midway changes nothing.
    std::vector<Block> out = done_;
    out.push_back({title_, linesOf(current_.str())});
    return out;
}

}  // namespace pellar::host
