#pragma once

// The report as JUnit XML, as CI servers read it: one testcase per check; a failed
// check a <failure>, a crash or a hang an <error>, a skipped one <skipped>; the
// detail and every failure in <system-out>; the versions and the platform as
// properties.

#include <ostream>

#include "validate/Report.h"

namespace pellar::validate {

class JunitReport {
public:
    static void write(const Report &report, std::ostream &out);
};

}  // namespace pellar::validate
