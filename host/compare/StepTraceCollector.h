// Keeps a session's text trace step by step, for comparing two runs: one block for
// what comes before the first step, one per step, and one for the outcome. The
// session's header (which names the library) is left out: it differs by design.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "trace/TraceWriter.h"
#include "trace/formats/TextTraceWriter.h"

namespace pellar::host {

class StepTraceCollector : public TraceWriter {
public:
    struct Block {
        std::string title;               // "N. STEP    [FILE:LINE]", or what the block holds
        std::vector<std::string> lines;  // the trace lines of the block
    };

    StepTraceCollector();
    void write(const TraceEvent &event) override;
    // The blocks so far, the last one included.
    std::vector<Block> blocks() const;

private:
    std::vector<Block> done;
    std::string title;
    std::ostringstream current;
    TextTraceWriter text;

    void startBlock(std::string next);
};

}  // namespace pellar::host
