// --quiet: only what went wrong and the outcome.
#pragma once

#include <ostream>

#include "trace/TraceWriter.h"

namespace pellar::host {

class QuietTraceWriter : public TraceWriter {
public:
    explicit QuietTraceWriter(std::ostream &stream) : out(stream) {}
    void write(const TraceEvent &event) override;

private:
    std::ostream &out;
};

}  // namespace pellar::host
