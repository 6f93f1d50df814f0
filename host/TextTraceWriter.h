// The readable trace: every exchange in both directions with its payload and answer,
// the applet's log lines with their levels, what the peers did, and the outcome of
// every expectation. Lines made while the applet serves a call are indented under it.
#pragma once

#include "TraceWriter.h"

#include <ostream>
#include <string>
#include <string_view>

namespace pellar::host {

class TextTraceWriter : public TraceWriter {
public:
    explicit TextTraceWriter(std::ostream &out) : out_(out) {}
    void write(const TraceEvent &event) override;

    // Control characters become visible escapes (a tab is \t) so that every record
    // stays on one line of the trace.
    static std::string visible(std::string_view text);

private:
    std::ostream &out_;
    bool insideCall_ = false;

    std::string indent() const { return insideCall_ ? "  " : ""; }
    void labelled(const char *label, const std::string &text);
    void detail(const char *label, const std::string &text);
};

} // namespace pellar::host
