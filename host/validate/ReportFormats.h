#pragma once

// The report formats `validate --format` offers, one row each: the name the option
// takes, the line `--help` shows, and the function that writes the report. The option
// parser, the usage text and the command read this table only; a new format is its
// writer's file and one row.

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "validate/Report.h"

namespace pellar::validate {

struct ReportFormat {
    const char *name;
    const char *help;
    void (*write)(const Report &report, std::ostream &out);
};

class ReportFormats {
public:
    // Every format; the first is the default.
    static const std::vector<ReportFormat> &all();
    static const ReportFormat &byDefault() { return all().front(); }
    // The format of that name, or null.
    static const ReportFormat *find(std::string_view name);
    // "text, jsonl or junit": the names, for messages.
    static std::string names();
};

}  // namespace pellar::validate
