/*
 * Turns the report's rows into grouped HTML tables in three passes: rows are gathered by group,
 * sorted inside each group and then between groups, and written out one by one. The order of the
 * two sorts matters, because a group is placed by its first row. Names, details and warnings go
 * through esc before they reach the markup.
 */
#include "validate/HtmlReport.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "page/HtmlText.h"
#include "page/PageDocument.h"

namespace pellar::validate {
namespace {

using host::HtmlText;

std::string esc(const std::string &text) { return HtmlText::escape(text); }

// A name without a dot is its own area: find gives npos and substr then takes the whole name.
std::string areaOf(const std::string &name) { return name.substr(0, name.find('.')); }

// The page's groups: a check's profile, then its area ("contract: boundary").
std::string groupOf(const ReportRow &row) {
    const std::string area = areaOf(row.name);
    return row.profile.empty() ? area : row.profile + ": " + area;
}

// The sort key for rows and groups, lower first. A crash or a hang ranks with a failure, and
// skipped checks come after passed ones. A verdict added later would rank as passed until it gets
// a case.
int rank(Verdict verdict) {
    switch (verdict) {
        case Verdict::failed:
        case Verdict::crashed:
        case Verdict::hung:
            return 0;
        case Verdict::skipped:
            return 2;
        case Verdict::passed:
            return 1;
    }
    return 1;
}

// An exchange's detail reads 'at ... the document says "X", the library did "Y"': the
// two sides as columns; any other detail as it is.
std::string detailHtml(const std::string &detail) {
    static const std::string says = "the document says \"";
    static const std::string did = "\", the library did \"";
    const std::size_t a = detail.find(says);
    const std::size_t b = a == std::string::npos ? a : detail.find(did, a);
    // The two columns need both phrases in this order and a closing quote at the end; otherwise
    // the detail is shown as one line.
    if (b == std::string::npos || detail.empty() || detail.back() != '"') {
        return "<div class=\"line\">" + esc(detail) + "</div>";
    }
    // For 'at 3 the document says "X", the library did "Y"', a is 5 and b is 25. The first phrase
    // is 19 characters and the second 20, so expected is the 25 - 5 - 19 = 1 character X. The
    // whole is 47 characters, and seen is the 47 - 25 - 20 - 1 = 1 character Y, the last 1 being
    // the closing quote.
    const std::string where = detail.substr(0, a);
    const std::string expected = detail.substr(a + says.size(), b - a - says.size());
    const std::string seen = detail.substr(b + did.size(), detail.size() - b - did.size() - 1);
    return "<div class=\"line\">" + esc(where) +
           "</div><div class=\"columns\" data-exchange-detail=\"\"><div class=\"side\"><h3>the document "
           "says</h3><pre>" +
           esc(expected) + "</pre></div><div class=\"side\"><h3>the library did</h3><pre>" + esc(seen) +
           "</pre></div></div>";
}

std::string rowHtml(const ReportRow &row) {
    const std::string verdict = verdictName(row.result.verdict);
    std::array<char, 16> time{};
    std::snprintf(time.data(), time.size(), "%.2f s", row.result.seconds);
    // Warnings share the detail's cell, below it, so a passed check shows them too.
    std::string warnings;
    for (const std::string &w : row.result.warnings) {
        warnings += "<div class=\"line warning\">warning: " + esc(w) + "</div>";
    }
    const bool failed = row.result.failing();
    return "<tr data-verdict=\"" + verdict + "\" data-check=\"" + esc(row.name) + "\"" +
           (failed ? " class=\"fail\"" : "") + "><td><b>" + esc(row.name) + "</b><div class=\"meta\">" +
           esc(row.proves) + "</div></td><td class=\"verdict " + (failed ? "unmet" : "met") + "\">" + verdict +
           "</td><td>" + time.data() + "</td><td>" + detailHtml(row.result.detail) + warnings + "</td></tr>\n";
}

}  // namespace

void HtmlReport::write(const Report &report, std::ostream &out) {
    // Groups (profile and area) in the order of their first check; those with a failure first.
    std::vector<std::string> areas;
    // The map iterates by name, so areas separately remembers the order in which groups first
    // appeared. The row pointers point into report.rows, which must not change while they are in
    // use.
    std::map<std::string, std::vector<const ReportRow *>> byArea;
    for (const ReportRow &row : report.rows) {
        const std::string area = groupOf(row);
        if (byArea.find(area) == byArea.end()) {
            areas.push_back(area);
        }
        byArea[area].push_back(&row);
    }
    for (auto &[area, rows] : byArea) {
        // A stable sort keeps the report's own order among rows of equal rank: passed, skipped,
        // failed becomes failed, passed, skipped.
        std::stable_sort(rows.begin(), rows.end(), [](const ReportRow *a, const ReportRow *b) {
            return rank(a->result.verdict) < rank(b->result.verdict);
        });
    }
    // The rows are sorted by now, so the front one has the group's lowest rank: one failure puts
    // the group in front, and a group of skipped checks alone goes last. A group is created
    // together with its first row, so front always has something to return.
    std::stable_sort(areas.begin(), areas.end(), [&byArea](const std::string &a, const std::string &b) {
        return rank(byArea[a].front()->result.verdict) < rank(byArea[b].front()->result.verdict);
    });

    const bool passed = report.failing() == 0;
    host::PageDocument::begin(out, "validate " + report.library + " - pellview-host");
    out << R"(<header><h1>pellview-host validate</h1><div class="meta">library <span data-library="">)"
        << esc(report.library) << "</span></div><div><span class=\"outcome " << (passed ? "passed" : "failed")
        << R"(" data-outcome="">)" << esc(report.summary()) << "</span></div></header>\n";
    for (const std::string &area : areas) {
        const auto &rows = byArea[area];
        const auto failures =
            std::count_if(rows.begin(), rows.end(), [](const ReportRow *r) { return r->result.failing(); });
        // The group key was built from profile and area, so the first row can supply both for the
        // section's attributes.
        const ReportRow &first = *rows.front();
        out << "<section class=\"step" << (failures > 0 ? " troubled" : "") << "\" data-area=\""
            << esc(areaOf(first.name)) << "\" data-profile=\"" << esc(first.profile) << "\"><h2>" << esc(area)
            << " <span class=\"meta\">" << rows.size() << " checks, " << failures
            << " failed</span></h2><table><tr><th>check</th><th>result</th><th>time</th><th>detail</th></tr>\n";
        for (const ReportRow *row : rows) {
            out << rowHtml(*row);
        }
        out << "</table></section>\n";
    }
    host::PageDocument::end(out);
}

}  // namespace pellar::validate
