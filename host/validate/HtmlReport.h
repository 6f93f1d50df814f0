#pragma once

// The validator's report as one self-contained page, in the frame of the host's other
// pages: the checks grouped by area (the part of the name before its first dot),
// failures first in the page and in each group, each with its detail; for an exchange,
// what the document says beside what the library did.

#include <ostream>

#include "validate/Report.h"

namespace pellar::validate {

class HtmlReport {
public:
    static void write(const Report &report, std::ostream &out);
};

}  // namespace pellar::validate
