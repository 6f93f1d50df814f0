#pragma once

// The report as a table for people: a row per check, the first few failures under a
// failing one and how to see them all.

#include <ostream>

#include "validate/Report.h"

namespace pellar::validate {

class TextReport {
public:
    static void write(const Report &report, std::ostream &out);
};

}  // namespace pellar::validate
