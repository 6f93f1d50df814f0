// Decides whether a step met an expectation, and says what was seen when it did not.
// Expected texts are patterns: "*" stands for any run of characters ("\*" for a star
// itself); everything else must match exactly.
#pragma once

#include <string>
#include <string_view>

#include "peers/UiAppletPeer.h"
#include "run/Observations.h"
#include "session/Session.h"

namespace pellar::host {

class ExpectationChecker {
public:
    struct Result {
        bool met = false;
        std::string seen;
    };

    static Result check(const Expectation &expectation, const Observations &observed, const UiAppletPeer &ui);
    static bool matches(std::u16string_view pattern, std::u16string_view text);
};

}  // namespace pellar::host
