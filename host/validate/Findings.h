#pragma once

// What a check has found so far, made into its result: the first failure as the detail
// (with how many more there were) and every failure whole beside it, warnings carried
// over, the pass detail otherwise.

#include <string>
#include <vector>

#include "validate/CheckResult.h"

namespace pellar::validate {

class AppletUnderTest;

class Findings {
public:
    void fail(const std::string &what);
    // A failure found at where (an exchange's label): "where: what".
    void fail(const std::string &where, const std::string &what);
    void warn(const std::string &what);
    // The applet's contract problems and slow calls.
    void take(const AppletUnderTest &applet);
    bool failed() const { return failures != 0; }

    CheckResult result(const std::string &passDetail) const;

    // The failures kept whole; past that they are counted only (a broken contract
    // repeats itself at every message, and a 1 MiB answer at every send).
    static constexpr std::size_t kept = 1000;

private:
    std::vector<std::string> found;
    std::size_t failures = 0;
    std::vector<std::string> warnings;
};

}  // namespace pellar::validate
