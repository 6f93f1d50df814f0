#pragma once

// What one check found: its verdict, one line of detail, warnings that do not fail it
// (a message that took unusually long) and how long it ran. A check runs in a child
// process; its result crosses back as the few lines that encode() writes.

#include <optional>
#include <string>
#include <vector>

namespace pellar::validate {

enum class Verdict { passed, failed, skipped };

struct CheckResult {
    Verdict verdict = Verdict::passed;
    std::string detail;
    std::vector<std::string> warnings;
    double seconds = 0;

    static CheckResult pass(std::string why) { return CheckResult{Verdict::passed, std::move(why), {}, 0}; }
    static CheckResult fail(std::string why) { return CheckResult{Verdict::failed, std::move(why), {}, 0}; }
    static CheckResult skip(std::string why) { return CheckResult{Verdict::skipped, std::move(why), {}, 0}; }

    // One "verdict", "detail" and "warning" line each, line breaks inside a text made blanks.
    std::string encode() const;
    // Nothing when the text holds no verdict line (a child that died before writing it).
    static std::optional<CheckResult> decode(const std::string &text);
};

const char *verdictName(Verdict verdict);

}  // namespace pellar::validate
