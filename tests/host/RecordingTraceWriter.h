// Keeps the trace events a test produced.
#pragma once

#include <vector>

#include "trace/TraceWriter.h"

namespace pellar::host {

class RecordingTraceWriter : public TraceWriter {
public:
    void write(const TraceEvent &event) override { events.push_back(event); }

    int count(TraceEvent::Kind kind) const {
        int n = 0;
        for (const auto &e : events) {
            n += e.kind == kind ? 1 : 0;
        }
        return n;
    }

    std::vector<TraceEvent> events;
};

}  // namespace pellar::host
