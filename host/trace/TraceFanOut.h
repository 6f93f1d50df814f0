// Hands every trace event to two writers: the trace to a file and the outcome to the
// terminal, for example.
#pragma once

#include "trace/TraceWriter.h"

namespace pellar::host {

class TraceFanOut : public TraceWriter {
public:
    TraceFanOut(TraceWriter &first, TraceWriter &second) : first_(first), second_(second) {}
    void write(const TraceEvent &event) override {
        first_.write(event);
        second_.write(event);
    }

private:
    TraceWriter &first_;
    TraceWriter &second_;
};

}  // namespace pellar::host
