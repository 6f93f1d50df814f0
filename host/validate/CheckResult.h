#pragma once

// What one check found: its verdict, one line of detail, every failure it found in
// full, warnings that do not fail it (a message that took unusually long) and how long
// it ran. A check runs in a child process; its result crosses back as the lines that
// encode() writes, after the lines the child told on the way (CallTrail).

#include <optional>
#include <string>
#include <vector>

namespace pellar::validate {

// crashed and hung are the child's endings, told apart from a check that ran to its end
// and failed.
enum class Verdict { passed, failed, skipped, crashed, hung };

struct CheckResult {
    Verdict verdict = Verdict::passed;
    std::string detail;
    std::vector<std::string> findings;  // every failure, whole; the detail tells the first
    std::vector<std::string> warnings;
    double seconds = 0;

    static CheckResult pass(std::string why) { return {Verdict::passed, std::move(why), {}, {}, 0}; }
    static CheckResult fail(std::string why) { return {Verdict::failed, std::move(why), {}, {}, 0}; }
    static CheckResult skip(std::string why) { return {Verdict::skipped, std::move(why), {}, {}, 0}; }

    // A crash, a hang, or a failed check: what a report counts as failing.
    bool failing() const { return verdict != Verdict::passed && verdict != Verdict::skipped; }

    // One "verdict" and "detail" line, a "finding" and a "warning" line each; a line break
    // or a backslash inside a text escaped as \n, \r or \\.
    std::string encode() const;
    // Nothing when the text holds no verdict line (a child that died before writing it).
    static std::optional<CheckResult> decode(const std::string &text);
};

const char *verdictName(Verdict verdict);

}  // namespace pellar::validate
