/*
 * Lays the report out as aligned columns: write() first finds the longest check name, then prints
 * a row per check, its findings and warnings indented beneath it, and the summary last. Long texts
 * are clipped, with a note naming the formats that show them whole.
 */
#include "validate/TextReport.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace pellar::validate {

namespace {

// The failures shown under a failing check, and how much of each.
constexpr std::size_t shownFindings = 3;
constexpr std::size_t shownWidth = 200;

// A text of 200 bytes stays whole; one of 201 becomes its first 200 and three dots.
std::string clipped(const std::string &text) {
    return text.size() > shownWidth ? text.substr(0, shownWidth) + "..." : text;
}

void findings(const ReportRow &row, std::size_t indent, std::ostream &out) {
    const std::vector<std::string> &all = row.result.findings;
    if (all.size() <= 1) {
        // The detail is the one there is.
        if (row.result.detail.size() > shownWidth) {
            out << std::string(indent, ' ') << "(shortened; --format jsonl or --format junit shows it whole)\n";
        }
        return;
    }
    for (std::size_t i = 0; i < std::min(all.size(), shownFindings); ++i) {
        out << std::string(indent, ' ') << "- " << clipped(all[i]) << '\n';
    }
    // The note is due if findings were left out or if one of them is too long, even among those
    // not shown.
    const bool cut = all.size() > shownFindings ||
                     std::any_of(all.begin(), all.end(), [](const std::string &f) { return f.size() > shownWidth; });
    if (cut) {
        out << std::string(indent, ' ') << "(" << all.size()
            << " in all; --format jsonl or --format junit lists every one whole)\n";
    }
}

}  // namespace

void TextReport::write(const Report &report, std::ostream &out) {
    // Five is the length of the heading "check"; starting there keeps width - 5 below from
    // wrapping when names are shorter or there are no rows.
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
        // Padded or cut to 9 characters, the width of "result" and its spaces in the heading, so
        // the times line up.
        verdict.resize(9, ' ');
        out << row.name << std::string(width - row.name.size() + 2, ' ') << verdict << time.data() << "  "
            << clipped(row.result.detail) << '\n';
        findings(row, width + 2, out);
        for (const std::string &warning : row.result.warnings) {
            out << std::string(width + 2, ' ') << "warning: " << warning << '\n';
        }
    }
    out << '\n' << report.summary() << '\n';
}

}  // namespace pellar::validate
