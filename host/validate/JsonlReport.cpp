/*
 * Writes the report as text line by line, with quoted and list doing the JSON encoding by hand.
 * Each row becomes a complete object on its own line, and the closing object carries the summary,
 * the count of each verdict and the properties.
 */
#include "validate/JsonlReport.h"

#include <array>
#include <cstdio>

namespace pellar::validate {

namespace {

std::string quoted(const std::string &text) {
    std::string out = "\"";
    // The byte is taken as unsigned so that UTF-8 bytes from 0x80 up are copied unchanged; as
    // negative chars they would pass the test for control characters below.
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

std::string list(const std::vector<std::string> &texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The comma goes before each text but the first, so an empty list comes out as [].
        out += (i == 0 ? "" : ",") + quoted(texts[i]);
    }
    return out + "]";
}

}  // namespace

void JsonlReport::write(const Report &report, std::ostream &out) {
    for (const ReportRow &row : report.rows) {
        std::array<char, 32> time{};
        std::snprintf(time.data(), time.size(), "%.3f", row.result.seconds);
        out << "{\"check\":" << quoted(row.name) << ",\"result\":" << quoted(verdictName(row.result.verdict))
            << ",\"seconds\":" << time.data() << ",\"detail\":" << quoted(row.result.detail)
            << ",\"findings\":" << list(row.result.findings) << ",\"warnings\":" << list(row.result.warnings)
            << ",\"proves\":" << quoted(row.proves) << "}\n";
    }
    out << "{\"summary\":" << quoted(report.summary()) << ",\"library\":" << quoted(report.library);
    // A verdict nobody got is still written, with a count of 0, so a reader finds the same keys in
    // every summary.
    for (const Verdict verdict :
         {Verdict::passed, Verdict::failed, Verdict::crashed, Verdict::hung, Verdict::skipped}) {
        out << ",\"" << verdictName(verdict) << "\":" << report.count(verdict);
    }
    out << ",\"properties\":{";
    for (std::size_t i = 0; i < report.properties.size(); ++i) {
        out << (i == 0 ? "" : ",") << quoted(report.properties[i].first) << ':' << quoted(report.properties[i].second);
    }
    out << "}}\n";
}

}  // namespace pellar::validate
