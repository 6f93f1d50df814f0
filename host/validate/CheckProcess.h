#pragma once

// Runs one check in a child process of its own (the kit's ChildProcess), with a time
// limit, so that a library that crashes or hangs fails that check and nothing else.
// POSIX: a fork runs the check. Windows: the program itself started again for that
// one check with the hidden option --run-check. The library's own writes to standard
// output and error never reach the report: the child drops them.

#include "validate/Check.h"
#include "validate/CheckResult.h"

namespace pellar::validate {

class CheckProcess {
public:
    // The child is ended, and the check hung, when it takes longer than the context's
    // time limit; a child that dies before its result crashed; both name the call they
    // stopped in. Its temporary files (the private copies of the library among them) go
    // to a folder of its own, removed when it ends, also after a crash.
    static CheckResult run(const Check &check, const CheckContext &context);

    // Runs the check here, in this process, turning an escaped exception into a failure.
    static CheckResult runHere(const Check &check, const CheckContext &context);

    // The child's side on Windows: the check run here and its result sent to the
    // parent. Returns the child's exit status.
    static int serveAsChild(const Check &check, const CheckContext &context);
};

}  // namespace pellar::validate
