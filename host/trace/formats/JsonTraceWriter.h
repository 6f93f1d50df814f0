// --format jsonl: every trace event as one JSON object on a line of its own, for tools.
// Every object has "event" (session, step, in, answer, out, scripted, peer-answer, log,
// peer, set, warning, fault, error, expectation, outcome) and the fields of its kind,
// named as host/README.md lists them. Texts are JSON strings: UTF-8, with control
// characters, quotes and backslashes escaped, and a lone surrogate of the applet's
// UTF-16 written as its \uXXXX escape, so that nothing is lost.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "trace/TraceWriter.h"

namespace pellar::host {

class JsonTraceWriter : public TraceWriter {
public:
    explicit JsonTraceWriter(std::ostream &stream) : out(stream) {}
    void write(const TraceEvent &event) override;

    // text as a JSON string, quotes included.
    static std::string string(std::string_view text);

private:
    std::ostream &out;
};

}  // namespace pellar::host
