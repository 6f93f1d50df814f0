#include <array>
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
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\u%04x", c);
            out += escape.data();
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

}  // namespace

void JsonlReport::write(const Report &report, std::ostream &out) {
    for (const ReportRow &row : report.rows) {
        std::array<char, 32> time{};
        std::snprintf(time.data(), time.size(), "%.3f", row.result.seconds);
        out << "{\"check\":" << quoted(row.name) << ",\"result\":" << quoted(verdictName(row.result.verdict))
            << ",\"seconds\":" << time.data() << ",\"detail\":" << quoted(row.result.detail) << ",\"warnings\":[";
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
