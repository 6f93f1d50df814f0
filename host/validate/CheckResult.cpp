/*
 * Turns a check's result into lines of text and back, so that it can cross from the child process
 * to the parent. encode writes one keyed line per text, and decode picks those lines out of
 * everything the child sent. Escaping keeps each text on its own line. The run time is not sent,
 * so a decoded result has 0 seconds.
 */
#include "validate/CheckResult.h"

#include <array>
#include <sstream>

namespace pellar::validate {

namespace {

// decode looks verdict names up in this list; a verdict missing here would come back as failed.
constexpr std::array<Verdict, 5> verdicts{Verdict::passed, Verdict::failed, Verdict::skipped, Verdict::crashed,
                                          Verdict::hung};

// decode reads line by line, so a raw line break would cut a finding in two and lose its rest. The
// backslash is escaped too, which keeps a literal backslash followed by n distinct from a line
// break.
std::string escaped(const std::string &text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string unescaped(const std::string &text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end stands for itself, as nothing follows it to read.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

}  // namespace

const char *verdictName(Verdict verdict) {
    switch (verdict) {
        case Verdict::passed:
            return "passed";
        case Verdict::failed:
            return "failed";
        case Verdict::skipped:
            return "skipped";
        case Verdict::crashed:
            return "crashed";
        case Verdict::hung:
            return "hung";
    }
    // Reached only by a value outside the enum, which then counts as failing.
    return "failed";
}

// The verdict has to come first, since decode ignores the other keys until it has seen one.
std::string CheckResult::encode() const {
    std::string text = std::string("verdict ") + verdictName(verdict) + "\ndetail " + escaped(detail) + "\n";
    for (const std::string &finding : findings) {
        text += "finding " + escaped(finding) + "\n";
    }
    for (const std::string &warning : warnings) {
        text += "warning " + escaped(warning) + "\n";
    }
    return text;
}

std::optional<CheckResult> CheckResult::decode(const std::string &text) {
    std::istringstream lines(text);
    std::string line;
    std::optional<CheckResult> result;
    while (std::getline(lines, line)) {
        // Splits at the first blank only: "detail 3 calls" gives the key "detail" and the value "3
        // calls". A line without a blank, such as the trail's "back", is all key and matches
        // nothing.
        const auto blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? std::string() : unescaped(line.substr(blank + 1));
        if (key == "verdict") {
            // A further verdict line starts afresh and drops the texts read so far. An unknown
            // verdict name leaves the result failed.
            result = CheckResult{};
            result->verdict = Verdict::failed;
            for (const Verdict verdict : verdicts) {
                result->verdict = value == verdictName(verdict) ? verdict : result->verdict;
            }
        } else if (result && key == "detail") {
            result->detail = value;
        } else if (result && key == "finding") {
            result->findings.push_back(value);
        } else if (result && key == "warning") {
            result->warnings.push_back(value);
        }
    }
    return result;
}

}  // namespace pellar::validate
