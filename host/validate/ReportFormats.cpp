#include "validate/ReportFormats.h"

#include "validate/HtmlReport.h"
#include "validate/JsonlReport.h"
#include "validate/JunitReport.h"
#include "validate/TextReport.h"

namespace pellar::validate {

const std::vector<ReportFormat> &ReportFormats::all() {
    static const std::vector<ReportFormat> formats = {
        {"text", "a table, the first few failures of a check (default)", &TextReport::write},
        {"jsonl", "one JSON object per check, every failure whole", &JsonlReport::write},
        {"junit", "JUnit XML, every failure whole in system-out", &JunitReport::write},
        {"html", "one page by profile and area, the failures first", &HtmlReport::write},
    };
    return formats;
}

const ReportFormat *ReportFormats::find(std::string_view name) {
    for (const ReportFormat &format : all()) {
        if (name == format.name) {
            return &format;
        }
    }
    return nullptr;
}

std::string ReportFormats::names() {
    std::string out;
    const auto &formats = all();
    for (std::size_t i = 0; i < formats.size(); ++i) {
        out += i == 0 ? "" : (i + 1 == formats.size() ? " or " : ", ");
        out += formats[i].name;
    }
    return out;
}

}  // namespace pellar::validate
