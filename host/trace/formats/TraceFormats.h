// The trace formats `--format` offers, one row each: the name the option takes, the
// line `--help` shows, and the writer it makes. The option parser, the usage text and
// the program read this table only; a new format is its writer's file and one row.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "trace/TraceWriter.h"

namespace pellar::host {

struct TraceFormat {
    const char *name;
    const char *help;
    // Whether the trace itself ends with the outcome a person reads on the terminal;
    // other formats (a diagram, lines for tools) get the outcome beside them.
    bool showsOutcome;
    std::unique_ptr<TraceWriter> (*make)(std::ostream &out);
};

class TraceFormats {
public:
    // Every format; the first is the default.
    static const std::vector<TraceFormat> &all();
    static const TraceFormat &byDefault() { return all().front(); }
    // The format of that name, or null.
    static const TraceFormat *find(std::string_view name);
    // "text, mermaid or jsonl": the names, for messages.
    static std::string names();
};

}  // namespace pellar::host
