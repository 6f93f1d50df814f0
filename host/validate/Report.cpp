/*
 * Sums up a validator run from its rows: each figure is worked out anew by walking them, so the
 * rows may change between calls and nothing has to be kept in step. summary() draws on count() and
 * seconds() for its one line.
 */
#include "validate/Report.h"

#include <array>
#include <cstdio>

#include "validate/AppletUnderTest.h"

namespace pellar::validate {

int Report::count(Verdict verdict) const {
    int n = 0;
    for (const ReportRow &row : rows) {
        n += row.result.verdict == verdict ? 1 : 0;
    }
    return n;
}

int Report::failing() const {
    int n = 0;
    for (const ReportRow &row : rows) {
        n += row.result.failing() ? 1 : 0;
    }
    return n;
}

double Report::seconds() const {
    double total = 0;
    for (const ReportRow &row : rows) {
        total += row.result.seconds;
    }
    return total;
}

// Three passes and one hang give "4 checks: 3 passed, 0 failed", then ", 1" with the hung
// verdict's name, then ", 0 skipped in 2.0 s" and the limits in brackets.
std::string Report::summary() const {
    std::array<char, 200> figures{};
    std::snprintf(figures.data(), figures.size(), "%zu %s: %d passed, %d failed", rows.size(),
                  rows.size() == 1 ? "check" : "checks", count(Verdict::passed), count(Verdict::failed));
    std::string text = figures.data();
    // Crashes and hangs are told when there are any.
    for (const Verdict verdict : {Verdict::crashed, Verdict::hung}) {
        if (count(verdict) != 0) {
            text += ", " + std::to_string(count(verdict)) + " " + verdictName(verdict);
        }
    }
    // The buffer can be used again here because text already holds its own copy of the first
    // figures.
    std::snprintf(figures.data(), figures.size(), ", %d skipped in %.1f s", count(Verdict::skipped), seconds());
    std::array<char, 160> limits{};
    std::snprintf(limits.data(), limits.size(), "(a call slower than %.1f s is warned of; a check may take %d s)",
                  AppletUnderTest::slowCallSeconds, timeLimitSeconds);
    return text + figures.data() + " " + limits.data();
}

}  // namespace pellar::validate
