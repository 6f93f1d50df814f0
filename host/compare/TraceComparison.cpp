#include "compare/TraceComparison.h"

#include <algorithm>

namespace pellar::host {

std::vector<std::string> TraceComparison::diff(const std::vector<std::string> &a, const std::vector<std::string> &b) {
    // The longest common subsequence, by the table of its lengths from the ends; a
    // step's trace is some dozens of lines, so the table stays small.
    const std::size_t n = a.size();
    const std::size_t m = b.size();
    std::vector<std::vector<std::size_t>> common(n + 1, std::vector<std::size_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            common[i][j] = a[i] == b[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
        }
    }
    std::vector<std::string> out;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && a[i] == b[j]) {
            out.push_back("  " + a[i++]);
            ++j;
        } else if (i < n && (j == m || common[i + 1][j] >= common[i][j + 1])) {
            out.push_back("- " + a[i++]);  // what the first run had comes first
        } else {
            out.push_back("+ " + b[j++]);
        }
    }
    return out;
}

bool TraceComparison::compare(const Blocks &first, const Blocks &second, std::ostream &out) {
    const std::size_t count = std::max(first.size(), second.size());
    static const StepTraceCollector::Block missing{"(no such step in this run)", {}};
    int differing = 0;
    int differingSteps = 0;
    bool before = false;
    bool outcome = false;
    for (std::size_t k = 0; k < count; ++k) {
        const auto &a = k < first.size() ? first[k] : missing;
        const auto &b = k < second.size() ? second[k] : missing;
        if (a.title == b.title && a.lines == b.lines) {
            continue;
        }
        ++differing;
        // The first block holds what comes before the first step, the last the outcome.
        differingSteps += k > 0 && k + 1 < count ? 1 : 0;
        before = before || k == 0;
        outcome = outcome || k + 1 == count;
        out << "\n== " << a.title << (a.title == b.title ? "" : "  /  " + b.title) << '\n';
        for (const auto &line : diff(a.lines, b.lines)) {
            if (line[0] != ' ') {
                out << line << '\n';
            }
        }
    }
    const std::size_t steps = count >= 2 ? count - 2 : 0;
    if (differing == 0) {
        out << "the traces are equal in all " << steps << " steps\n";
    } else {
        out << "\nthe traces differ in " << differingSteps << " of " << steps << " steps"
            << (before ? ", before the first step" : "") << (outcome ? ", in the outcome" : "") << '\n';
    }
    out.flush();
    return differing == 0;
}

}  // namespace pellar::host
