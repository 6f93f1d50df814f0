// Keeps every trace event of a run, for a page written once the run is over.
#pragma once

#include <vector>

#include "trace/TraceWriter.h"

namespace pellar::host {

class TraceKeeper : public TraceWriter {
public:
    void write(const TraceEvent &event) override { events.push_back(event); }

    std::vector<TraceEvent> events;
};

}  // namespace pellar::host
