#pragma once

// The validator's report: one row per check that ran, and what the run was about (the
// library, the versions, the platform). ReportFormats holds the forms it is written in.

#include <string>
#include <utility>
#include <vector>

#include "validate/CheckResult.h"

namespace pellar::validate {

struct ReportRow {
    std::string name;
    std::string proves;
    CheckResult result;
    std::string profile;  // "contract" or "applet": the profile the check belongs to
};

struct Report {
    std::string library;
    std::vector<ReportRow> rows;
    // Name and value: the program's and the library's version, the platform.
    std::vector<std::pair<std::string, std::string>> properties;
    int timeLimitSeconds = 0;

    int count(Verdict verdict) const;
    // The checks that crashed, hung or failed.
    int failing() const;
    double seconds() const;
    // The summary line: the counts, the time, and the limits the checks held to.
    std::string summary() const;
};

}  // namespace pellar::validate
