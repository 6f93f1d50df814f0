// The session as a Mermaid sequence diagram: one participant per peer, an arrow per
// message and per answer, and notes for log lines, what the peers did and failed
// expectations. Payloads are left out (the text trace has them) and long texts are
// shortened, so that the diagram stays readable.
#pragma once

#include <map>
#include <ostream>
#include <string>
#include <string_view>

#include "trace/TraceWriter.h"

namespace pellar::host {

class MermaidTraceWriter : public TraceWriter {
public:
    explicit MermaidTraceWriter(std::ostream &stream) : out(stream) {}
    void write(const TraceEvent &event) override;

    // Text safe inside a Mermaid message or note: characters that Mermaid reads as
    // syntax become its entity codes, control characters become blanks, and texts
    // longer than limit are cut with "...".
    static std::string escaped(std::string_view text, std::size_t limit = 80);

private:
    std::ostream &out;
    std::map<std::string, std::string> aliases;
    std::string currentTarget = "Pellview_BL";
    std::string currentSender = "Host";

    const std::string &alias(const std::string &name);
    void arrow(const std::string &from, const char *kind, const std::string &to, const std::string &text);
    void note(const std::string &where, const std::string &text);
};

}  // namespace pellar::host
