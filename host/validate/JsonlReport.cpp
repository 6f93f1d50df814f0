#include <cstdio>

#include "Report.h"

namespace pellar::validate {

namespace {

std::string quoted(const std::string &text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

void JsonlReport::write(const Report &report, std::ostream &out) {
    for (const ReportRow &row : report.rows) {
        char time[32];
        std::snprintf(time, sizeof time, "%.3f", row.result.seconds);
        out << "{\"check\":" << quoted(row.name) << ",\"result\":" << quoted(verdictName(row.result.verdict))
            << ",\"seconds\":" << time << ",\"detail\":" << quoted(row.result.detail) << ",\"warnings\":[";
        for (std::size_t i = 0; i < row.result.warnings.size(); ++i) {
            out << (i == 0 ? "" : ",") << quoted(row.result.warnings[i]);
        }
        out << "],\"proves\":" << quoted(row.proves) << "}\n";
    }
    out << "{\"summary\":" << quoted(report.summary()) << ",\"library\":" << quoted(report.library)
        << ",\"passed\":" << report.count(Verdict::passed) << ",\"failed\":" << report.count(Verdict::failed)
        << ",\"skipped\":" << report.count(Verdict::skipped) << "}\n";
}

}  // namespace pellar::validate
