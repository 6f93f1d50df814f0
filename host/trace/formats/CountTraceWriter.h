// --format count: one line per event kind with how often it came, at the end.
#pragma once

#include <map>
#include <ostream>

#include "trace/TraceWriter.h"

namespace pellar::host {

class CountTraceWriter : public TraceWriter {
public:
    explicit CountTraceWriter(std::ostream &out) : out_(out) {}
    ~CountTraceWriter() override {
        for (const auto &[kind, count] : counts_) {
            out_ << "kind " << kind << ": " << count << '\n';
        }
    }
    CountTraceWriter(const CountTraceWriter &) = delete;
    CountTraceWriter &operator=(const CountTraceWriter &) = delete;
    void write(const TraceEvent &event) override { ++counts_[static_cast<int>(event.kind)]; }

private:
    std::ostream &out_;
    std::map<int, int> counts_;
};

}  // namespace pellar::host
