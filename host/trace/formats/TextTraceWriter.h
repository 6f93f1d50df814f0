// The readable trace: every exchange in both directions with its payload and answer,
// the applet's log lines with their levels, what the peers did, and the outcome of
// every expectation. Lines made while the applet serves a call are indented under it.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "trace/TraceWriter.h"

namespace pellar::host {

class TextTraceWriter : public TraceWriter {
public:
    // limit: payloads and answers longer than this many bytes are shortened, 0 for
    // never (the JSON Lines trace always holds them whole).
    explicit TextTraceWriter(std::ostream &stream, std::size_t shortenAfter = 0) : out(stream), limit(shortenAfter) {}
    void write(const TraceEvent &event) override;

    // Control characters become visible escapes (a tab is \t) so that every record
    // stays on one line of the trace.
    static std::string visible(std::string_view text);

private:
    std::ostream &out;
    std::size_t limit = 0;
    bool insideCall = false;

    std::string indent() const { return insideCall ? "  " : ""; }
    void labelled(const char *label, const std::string &text);
    void detail(const char *label, const std::string &text);
};

}  // namespace pellar::host
