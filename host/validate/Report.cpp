#include "Report.h"

#include <array>
#include <cstdio>

#include "AppletUnderTest.h"

namespace pellar::validate {

int Report::count(Verdict verdict) const {
    int n = 0;
    for (const ReportRow &row : rows) {
        n += row.result.verdict == verdict ? 1 : 0;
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

std::string Report::summary() const {
    std::array<char, 160> figures{};
    std::snprintf(figures.data(), figures.size(), "%zu checks: %d passed, %d failed, %d skipped in %.1f s", rows.size(),
                  count(Verdict::passed), count(Verdict::failed), count(Verdict::skipped), seconds());
    std::array<char, 160> limits{};
    std::snprintf(limits.data(), limits.size(), "(a call slower than %.1f s is warned of; a check may take %d s)",
                  AppletUnderTest::slowCallSeconds, timeLimitSeconds);
    return std::string(figures.data()) + " " + limits.data();
}

}  // namespace pellar::validate
