/*
 * Runs a check in a child process and turns whatever comes back into a CheckResult. The child runs
 * the check through runHere and sends the encoded result as text; run decodes it, and only when it
 * holds no verdict does judged derive one from how the child ended. Exceptions are turned into
 * failures inside the child, so crashes and hangs are what is left for the parent to judge.
 */
#include "validate/CheckProcess.h"

#include <exception>

#include "kit/ChildProcess.h"
#include "kit/TemporaryFolder.h"
#include "kit/Utf.h"
#include "validate/CallTrail.h"

namespace pellar::validate {

namespace {

// The child's end when it left no result, and where in the library it stopped.
CheckResult judged(const kit::ChildOutcome &outcome, int timeLimitSeconds) {
    using Ending = kit::ChildOutcome::Ending;
    // Says which call the child was in or had come back from; left out below when the child never
    // started.
    const std::string where = CallTrail::whereStopped(outcome.text);
    switch (outcome.ending) {
        case Ending::crashed:
            return {
                Verdict::crashed, "the library crashed with " + outcome.describe(timeLimitSeconds) + where, {}, {}, 0};
        case Ending::timedOut:
            return {Verdict::hung,
                    "no result within the time limit of " + std::to_string(timeLimitSeconds) +
                        " s: the library hangs or is far too slow" + where,
                    {},
                    {},
                    0};
        case Ending::notStarted:
            return CheckResult::fail("cannot run the check: " + outcome.describe(timeLimitSeconds));
        // Ending in an orderly way without a verdict is a failure of the check, not a crash of the
        // library.
        case Ending::exited:
        case Ending::finished:
            break;
    }
    return CheckResult::fail("the check's process ended with " + outcome.describe(timeLimitSeconds) +
                             " before it reported" + where);
}

}  // namespace

CheckResult CheckProcess::run(const Check &check, const CheckContext &context) {
    // Declared before the child is run and destroyed on return, so the folder is there for as long
    // as the child needs it.
    const kit::TemporaryFolder temporary("validate");
    kit::ChildJob job;
    // The same check in two forms: work for a forked child, arguments for a program started again,
    // which has to find the check by its name.
    job.work = [&check, &context] { return runHere(check, context).encode(); };
    job.arguments = {"validate", "--run-check", check.name, kit::pathToUtf8(context.library)};
    job.timeLimitSeconds = context.timeLimitSeconds;
    job.temporaryFolder = temporary.path();
    const kit::ChildOutcome outcome = kit::ChildProcess::run(job);
    const auto result = CheckResult::decode(outcome.text);
    // A decoded result is returned as it stands; the child's ending is then not looked at.
    return result ? *result : judged(outcome, context.timeLimitSeconds);
}

CheckResult CheckProcess::runHere(const Check &check, const CheckContext &context) {
    try {
        return check.run(context);
    } catch (const std::exception &e) {
        return CheckResult::fail(std::string("the check stopped: ") + e.what());
    } catch (...) {
        return CheckResult::fail("the check stopped on an unknown exception");
    }
}

int CheckProcess::serveAsChild(const Check &check, const CheckContext &context) {
    return kit::ChildProcess::serve([&check, &context] { return runHere(check, context).encode(); });
}

}  // namespace pellar::validate
