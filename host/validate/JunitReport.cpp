#include <array>
#include <cstdio>

#include "Report.h"

namespace pellar::validate {

namespace {

// Text for an attribute or element of XML 1.0: markup characters escaped, and the
// control characters that XML cannot carry at all written as "?".
std::string escaped(const std::string &text) {
    std::string out;
    for (const unsigned char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c < 0x20 && c != '\t' && c != '\n' && c != '\r' ? '?' : static_cast<char>(c);
        }
    }
    return out;
}

std::string seconds(double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.3f", value);
    return text.data();
}

}  // namespace

void JunitReport::write(const Report &report, std::ostream &out) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << R"(<testsuites name="pellview-host validate" tests=")" << report.rows.size() << "\" failures=\""
        << report.count(Verdict::failed) << "\" skipped=\"" << report.count(Verdict::skipped) << "\" time=\""
        << seconds(report.seconds()) << "\">\n"
        << R"(  <testsuite name="validate" tests=")" << report.rows.size() << "\" failures=\""
        << report.count(Verdict::failed) << R"(" errors="0" skipped=")" << report.count(Verdict::skipped)
        << "\" time=\"" << seconds(report.seconds()) << "\">\n"
        << "    <properties>\n      <property name=\"library\" value=\"" << escaped(report.library) << "\"/>\n"
        << R"(      <property name="summary" value=")" << escaped(report.summary()) << "\"/>\n    </properties>\n";
    for (const ReportRow &row : report.rows) {
        out << R"(    <testcase classname="validate" name=")" << escaped(row.name) << "\" time=\""
            << seconds(row.result.seconds) << "\"";
        const bool body = row.result.verdict != Verdict::passed || !row.result.warnings.empty();
        if (!body) {
            out << "/>\n";
            continue;
        }
        out << ">\n";
        if (row.result.verdict == Verdict::failed) {
            out << "      <failure message=\"" << escaped(row.result.detail) << "\">" << escaped(row.proves)
                << "</failure>\n";
        } else if (row.result.verdict == Verdict::skipped) {
            out << "      <skipped message=\"" << escaped(row.result.detail) << "\"/>\n";
        }
        if (!row.result.warnings.empty()) {
            out << "      <system-out>";
            for (const std::string &warning : row.result.warnings) {
                out << "warning: " << escaped(warning) << '\n';
            }
            out << "</system-out>\n";
        }
        out << "    </testcase>\n";
    }
    out << "  </testsuite>\n</testsuites>\n";
}

}  // namespace pellar::validate
