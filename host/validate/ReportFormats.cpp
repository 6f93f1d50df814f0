/*
 * Holds the one table of report formats and answers lookups from it; the find and the list of
 * names both go through all(), so a new row reaches them without further change.
 */
#include "validate/ReportFormats.h"

#include "kit/NamedRows.h"
#include "validate/HtmlReport.h"
#include "validate/JsonlReport.h"
#include "validate/JunitReport.h"
#include "validate/TextReport.h"

namespace pellar::validate {

const std::vector<ReportFormat> &ReportFormats::all() {
    // Built at the first call and kept until the program ends, so pointers to its rows stay valid.
    // The text row must stay first, since byDefault() takes the front.
    static const std::vector<ReportFormat> formats = {
        {"text", "a table, the first few failures of a check (default)", &TextReport::write},
        {"jsonl", "one JSON object per check, every failure whole", &JsonlReport::write},
        {"junit", "JUnit XML, every failure whole in system-out", &JunitReport::write},
        {"html", "one page by profile and area, the failures first", &HtmlReport::write},
    };
    return formats;
}

const ReportFormat *ReportFormats::find(std::string_view name) { return kit::findNamed(all(), name); }

std::string ReportFormats::names() { return kit::namesOf(all()); }

}  // namespace pellar::validate
