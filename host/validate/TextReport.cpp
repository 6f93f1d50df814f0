#include <algorithm>
#include <array>
#include <cstdio>

#include "Report.h"

namespace pellar::validate {

void TextReport::write(const Report &report, std::ostream &out) {
    std::size_t width = 5;
    for (const ReportRow &row : report.rows) {
        width = std::max(width, row.name.size());
    }
    out << "pellview-host validate " << report.library << "\n\n";
    out << "check" << std::string(width - 5 + 2, ' ') << "result   time     detail\n";
    for (const ReportRow &row : report.rows) {
        std::array<char, 16> time{};
        std::snprintf(time.data(), time.size(), "%6.2fs", row.result.seconds);
        std::string verdict = verdictName(row.result.verdict);
        verdict.resize(9, ' ');
        out << row.name << std::string(width - row.name.size() + 2, ' ') << verdict << time.data() << "  "
            << row.result.detail << '\n';
        for (const std::string &warning : row.result.warnings) {
            out << std::string(width + 2, ' ') << "warning: " << warning << '\n';
        }
    }
    out << '\n' << report.summary() << '\n';
}

}  // namespace pellar::validate
