#pragma once

// The report as JSON Lines: one object per check, its failures and warnings whole, then
// one object with the summary and what the run was about.

#include <ostream>

#include "validate/Report.h"

namespace pellar::validate {

class JsonlReport {
public:
    static void write(const Report &report, std::ostream &out);
};

}  // namespace pellar::validate
