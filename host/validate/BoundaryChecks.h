#pragma once

// The checks of the boundary itself: what the library exports, what its entry points
// return, how it takes malformed and old records, how it hands its answers over and
// frees the host's, and that it writes nothing to standard output or error.

#include "validate/Check.h"

namespace pellar::validate {

class BoundaryChecks {
public:
    static CheckResult exports(const CheckContext &context);
    static CheckResult lifecycle(const CheckContext &context);
    static CheckResult nullInput(const CheckContext &context);
    static CheckResult recordVersions(const CheckContext &context);
    static CheckResult answerMemory(const CheckContext &context);
    static CheckResult staticAnswers(const CheckContext &context);
    static CheckResult quiet(const CheckContext &context);
};

}  // namespace pellar::validate
