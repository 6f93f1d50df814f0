// Renders trace events as they happen, so that a session that ends abruptly still
// shows everything up to its end.
#pragma once

#include "trace/TraceEvent.h"

namespace pellar::host {

class TraceWriter {
public:
    virtual ~TraceWriter() = default;
    virtual void write(const TraceEvent &event) = 0;
};

}  // namespace pellar::host
