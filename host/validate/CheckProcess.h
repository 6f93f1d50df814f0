#pragma once

// Runs one check in a child process of its own, with a time limit, so that a library
// that crashes or hangs fails that check and nothing else. POSIX: fork, the check in
// the child, its result through a pipe. Windows: the program itself started again
// (CreateProcessW) for that one check with the hidden option --run-check, its result
// read from the child's standard output. The library's own writes to standard output
// and error never reach the report: the child sends them elsewhere.

#include <string>

#include "Check.h"
#include "CheckResult.h"

namespace pellar::validate {

class CheckProcess {
public:
    // The child is ended, and the check fails, when it takes longer than the context's
    // time limit. Its temporary files (the private copies of the library among them)
    // go to a folder of its own, removed when it ends, also after a crash.
    static CheckResult run(const Check &check, const CheckContext &context);

    // Runs the check here, in this process, turning an escaped exception into a failure.
    static CheckResult runHere(const Check &check, const CheckContext &context);

    // The child's side on Windows: the check run here, with standard output and error
    // sent to nowhere, and its result written to what standard output was. Returns the
    // child's exit status.
    static int serveAsChild(const Check &check, const CheckContext &context);
};

}  // namespace pellar::validate
