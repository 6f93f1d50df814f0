/*
 * Runs a check in the calling process and hands back a failed result, with the exception's text
 * where it has one, instead of letting an exception escape.
 */
#include <exception>

#include "CheckProcess.h"

namespace pellar::validate {

CheckResult CheckProcess::runHere(const Check &check, const CheckContext &context) {
    try {
        return check.run(context);
    } catch (const std::exception &e) {
        return CheckResult::fail(std::string("the check stopped: ") + e.what());
    } catch (...) {
        return CheckResult::fail("the check stopped on an unknown exception");
    }
}

}  // namespace pellar::validate
