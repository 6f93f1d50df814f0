#include "CheckResult.h"

#include <sstream>

namespace pellar::validate {

namespace {

std::string oneLine(std::string text) {
    for (char &c : text) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return text;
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
    }
    return "failed";
}

std::string CheckResult::encode() const {
    std::string text = std::string("verdict ") + verdictName(verdict) + "\ndetail " + oneLine(detail) + "\n";
    for (const std::string &warning : warnings) {
        text += "warning " + oneLine(warning) + "\n";
    }
    return text;
}

std::optional<CheckResult> CheckResult::decode(const std::string &text) {
    std::istringstream lines(text);
    std::string line;
    std::optional<CheckResult> result;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const auto blank = line.find(' ');
        const std::string key = line.substr(0, blank);
        const std::string value = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        if (key == "verdict") {
            result = CheckResult{};
            result->verdict = value == "passed"    ? Verdict::passed
                              : value == "skipped" ? Verdict::skipped
                                                   : Verdict::failed;
        } else if (result && key == "detail") {
            result->detail = value;
        } else if (result && key == "warning") {
            result->warnings.push_back(value);
        }
    }
    return result;
}

}  // namespace pellar::validate
