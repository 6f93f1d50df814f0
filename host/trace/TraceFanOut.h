// Hands every trace event to two writers: the trace to a file and the outcome to the
// terminal, for example.
#pragma once

#include "trace/TraceWriter.h"

namespace pellar::host {

class TraceFanOut : public TraceWriter {
public:
    TraceFanOut(TraceWriter &one, TraceWriter &other) : first(one), second(other) {}
    void write(const TraceEvent &event) override {
        first.write(event);
        second.write(event);
    }

private:
    TraceWriter &first;
    TraceWriter &second;
};

}  // namespace pellar::host
