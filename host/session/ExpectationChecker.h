// Decides whether a step met an expectation, and says what was seen when it did not.
// Expected texts are patterns: "*" stands for any run of characters ("\*" for a star
// itself); everything else must match exactly.
#pragma once

#include <string>
#include <string_view>

#include "model/Observations.h"
#include "model/Session.h"
#include "peers/UiAppletPeer.h"

namespace pellar::host {

class ExpectationChecker {
public:
    struct Result {
        bool met = false;
        std::string seen;
    };

    // Checks by the expectation's row of the expectation table.
    static Result check(const Expectation &expectation, const Observations &observed, const UiAppletPeer &ui);
    static bool matches(std::u16string_view pattern, std::u16string_view text);

    // The checks the rows of the expectation table name, one per kind of question.
    static Result answer(const Expectation &e, const Observations &o, const UiAppletPeer &ui);
    static Result sent(const Expectation &e, const Observations &o, const UiAppletPeer &ui);
    static Result sentAt(const Expectation &e, const Observations &o, const UiAppletPeer &ui);
    static Result log(const Expectation &e, const Observations &o, const UiAppletPeer &ui);
    static Result logAt(const Expectation &e, const Observations &o, const UiAppletPeer &ui);
    static Result opened(const Expectation &e, const Observations &o, const UiAppletPeer &ui);
    static Result alert(const Expectation &e, const Observations &o, const UiAppletPeer &ui);
    static Result proxyDialog(const Expectation &e, const Observations &o, const UiAppletPeer &ui);
    static Result event(const Expectation &e, const Observations &o, const UiAppletPeer &ui);
    static Result panel(const Expectation &e, const Observations &o, const UiAppletPeer &ui);
    static Result text(const Expectation &e, const Observations &o, const UiAppletPeer &ui);
    static Result delivered(const Expectation &e, const Observations &o, const UiAppletPeer &ui);
};

}  // namespace pellar::host
