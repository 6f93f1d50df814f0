#include "Findings.h"

#include <algorithm>

#include "AppletUnderTest.h"

namespace pellar::validate {

void Findings::fail(const std::string &what) {
    if (failures++ == 0) {
        first = what;
    }
}

void Findings::fail(const std::string &where, const std::string &what) {
    // Only the first failure is told: the rest are counted without building their text.
    if (failures++ == 0) {
        first.reserve(where.size() + 2 + what.size());
        first.append(where).append(": ").append(what);
    }
}

void Findings::warn(const std::string &what) {
    if (warnings.size() < 20 && std::find(warnings.begin(), warnings.end(), what) == warnings.end()) {
        warnings.push_back(what);
    }
}

void Findings::take(const AppletUnderTest &applet) {
    for (const std::string &problem : applet.problems()) {
        fail(problem);
    }
    for (const std::string &warning : applet.warnings()) {
        warn(warning);
    }
}

CheckResult Findings::result(const std::string &passDetail) const {
    CheckResult result;
    if (failures != 0) {
        result = CheckResult::fail(first + (failures > 1 ? " (and " + std::to_string(failures - 1) + " more)" : ""));
    } else {
        result = CheckResult::pass(passDetail);
    }
    result.warnings = warnings;
    return result;
}

}  // namespace pellar::validate
