#pragma once

// The rule for a call in which one allocation failed, as the public header and the
// message reference's "When memory runs out" state it, judged against the same call of
// a clean run from the same state: the call either gives exactly the clean run's
// transcript (it absorbed the failure), or ends as a failed call, with what the clean
// run did up to some point, then the level-40 line "<entry point> failed: out of memory"
// and the fallback answer (processMessage: the empty text with no free function;
// initialize and finalize: 0). The call after it is answered as the clean run's first
// or second call was (the state before the failing call, or fully after it). Nothing
// is written to standard output or error that the clean run does not write; no more of
// the library's blocks are left allocated after it is unloaded than the clean run
// leaves, and where the clean run frees every answer of the host, so does the point.

#include <cstddef>
#include <string>

#include "kit/CheckedCall.h"

namespace pellar::validate {

// One point's calls as the check saw them: the transcripts (one line per send, log line
// and the answer), what the process printed, and what was left after unload.
struct CallRun {
    std::string failing;  // in a clean run: the call itself
    std::string next;     // the same call once more
    std::string printed;
    long liveBlocks = 0;  // -1: not known
    std::size_t unfreedAnswers = 0;
};

class OutOfMemoryRule {
public:
    // The answer line of a call's transcript.
    static std::string answerLine(const kit::CheckedAnswer &answer);
    static std::string answerLine(int result);

    // Empty when the point keeps the rule, else what broke it, in one line; absorbed
    // says which of the two endings the failing call took.
    static std::string broken(const std::string &entryPoint, const CallRun &point, const CallRun &clean,
                              bool &absorbed);
};

}  // namespace pellar::validate
