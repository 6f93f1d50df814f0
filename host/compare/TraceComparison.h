// --compare: the differences between the traces of two runs of one session, step by
// step, each step's lines in the order of a line diff ("-" only in the first run, "+"
// only in the second).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "compare/StepTraceCollector.h"

namespace pellar::host {

class TraceComparison {
public:
    using Blocks = std::vector<StepTraceCollector::Block>;

    // Writes the differences to out; true when the traces are equal.
    static bool compare(const Blocks &first, const Blocks &second, std::ostream &out);

    // The lines of a diff of a and b: "  " both, "- " only a, "+ " only b.
    static std::vector<std::string> diff(const std::vector<std::string> &a, const std::vector<std::string> &b);
};

}  // namespace pellar::host
