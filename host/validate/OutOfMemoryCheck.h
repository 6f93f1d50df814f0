#pragma once

// contract.out-of-memory: the rule of the public header and the message reference's
// "When memory runs out", tried. Over a short session (AllocationSession) the check's
// process plays each call once cleanly in a child of its own, then once per point in
// a child each, with that one allocation of the library failing (HeapFailure): the
// call, the same call again, finalize and unload, judged by OutOfMemoryRule against the
// clean child. The session itself goes on cleanly in the check's process between calls.
// Every allocation of a call up to densePoints fails in turn, then one in sampleEvery,
// so that the check takes seconds; where the build cannot fail allocations (Windows, a
// sanitizer) it is skipped and says why.

#include "validate/Check.h"

namespace pellar::validate {

class OutOfMemoryCheck {
public:
    static CheckResult run(const CheckContext &context);

    static constexpr long densePoints = 200;
    static constexpr long sampleEvery = 10;
    // What one point may take (a hang ends the check there).
    static constexpr int pointSeconds = 20;
};

}  // namespace pellar::validate
