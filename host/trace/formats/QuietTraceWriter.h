// --quiet: only what went wrong and the outcome.
#pragma once

#include <ostream>

#include "trace/TraceWriter.h"

namespace pellar::host {

class QuietTraceWriter : public TraceWriter {
public:
    explicit QuietTraceWriter(std::ostream &out) : out_(out) {}
    void write(const TraceEvent &event) override;

private:
    std::ostream &out_;
};

}  // namespace pellar::host
