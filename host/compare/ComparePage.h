// --compare --format html: the two runs of one session side by side, step by step, the
// steps whose traces differ marked and their line diff beside them.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "compare/TraceComparison.h"
#include "trace/TraceEvent.h"

namespace pellar::host {

class ComparePage {
public:
    struct Run {
        std::string library;
        const std::vector<TraceEvent> *events;
        const TraceComparison::Blocks *blocks;  // the text trace by step, which decides "differs"
    };

    // Writes the page; true when the traces are equal.
    static bool write(const std::string &session, const Run &first, const Run &second, std::ostream &out);
};

}  // namespace pellar::host
