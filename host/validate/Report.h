#pragma once

// The validator's report: one row per check that ran, what the run was about, and the
// three forms it is written in (TextReport, JsonlReport, JunitReport).

#include <ostream>
#include <string>
#include <vector>

#include "CheckResult.h"

namespace pellar::validate {

struct ReportRow {
    std::string name;
    std::string proves;
    CheckResult result;
};

struct Report {
    std::string library;
    std::vector<ReportRow> rows;
    int timeLimitSeconds = 0;

    int count(Verdict verdict) const;
    double seconds() const;
    // The summary line: the counts, the time, and the limits the checks held to.
    std::string summary() const;
};

class TextReport {
public:
    static void write(const Report &report, std::ostream &out);
};

class JsonlReport {
public:
    static void write(const Report &report, std::ostream &out);
};

class JunitReport {
public:
    static void write(const Report &report, std::ostream &out);
};

}  // namespace pellar::validate
