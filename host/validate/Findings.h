#pragma once

// What a check has found so far, made into its result, by the one rule of what counts
// as a failure: the first failure as the detail (with how many more there were) and
// every failure whole beside it, warnings carried over; without a failure, a pass only when the check tried something
// (tried() counts it), else a skip, "nothing to try". A check takes from the applet
// under test only the kinds of problem it is about (take()).

#include <string>
#include <vector>

#include "validate/CheckResult.h"

namespace pellar::validate {

class AppletUnderTest;

class Findings {
public:
    // The kinds of problem an AppletUnderTest collects, as bits for take().
    static constexpr unsigned answers = 1;      // processMessage's answer contract
    static constexpr unsigned peerAnswers = 2;  // the host's answers, freed once each
    static constexpr unsigned image = 4;        // static answers in the library's image
    static constexpr unsigned threads = 8;      // threads left after a call
    static constexpr unsigned frees = 16;       // the library's free functions, taking their answers

    void fail(const std::string &what);
    // A failure found at where (an exchange's label): "where: what".
    void fail(const std::string &where, const std::string &what);
    void warn(const std::string &what);
    // The applet's problems of those kinds (at where, when given) and its slow calls.
    void take(const AppletUnderTest &applet, unsigned kinds = answers, const std::string &where = {});
    // Counts what the check exercised: without it a check passes nothing.
    void tried(int count = 1) { exercised += count; }
    int triedCount() const { return exercised; }
    bool failed() const { return failures != 0; }

    CheckResult result(const std::string &passDetail) const;

    // The failures kept whole; past that they are counted only (a broken contract
    // repeats itself at every message, and a 1 MiB answer at every send).
    static constexpr std::size_t kept = 1000;

private:
    std::vector<std::string> found;
    std::size_t failures = 0;
    int exercised = 0;
    std::vector<std::string> warnings;
};

}  // namespace pellar::validate
