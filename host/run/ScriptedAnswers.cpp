/*
 * Keeps the rules in three lists and picks the one that answers a message. take tries the once
 * rules first, from the front, moves a match to spent, and turns to the standing rules only when
 * none matches. The pointer it returns to a standing rule holds until the next add, which may move
 * the vector's elements.
 */
#include "run/ScriptedAnswers.h"

#include <algorithm>

#include "session/ExpectationChecker.h"

namespace pellar::host {

void ScriptedAnswers::add(const AnswerRule &rule) { (rule.once ? once : standing).push_back({rule, false}); }

bool ScriptedAnswers::matches(const AnswerRule &rule, const HostMessage &message) {
    bool peer = ExpectationChecker::matches(rule.peer, message.receiverAppletID) ||
                ExpectationChecker::matches(rule.peer, message.receiverKind);
    return peer && ExpectationChecker::matches(rule.message, message.messageName);
}

const AnswerRule *ScriptedAnswers::take(const HostMessage &message) {
    for (auto it = once.begin(); it != once.end(); ++it) {
        if (matches(it->rule, message)) {
            it->used = true;
            // Adding to the end of a deque moves none of its elements, so pointers returned for
            // earlier sends stay valid.
            spent.push_back(std::move(*it));
            once.erase(it);
            const AnswerRule &rule = spent.back().rule;
            // A default rule is used up here too, though the peer answers.
            return rule.kind == AnswerRule::Kind::peerDefault ? nullptr : &rule;
        }
    }
    // The latest standing rule decides: searched from the end.
    auto latest = std::find_if(standing.rbegin(), standing.rend(),
                               [&message](const Entry &entry) { return matches(entry.rule, message); });
    if (latest != standing.rend()) {
        latest->used = true;
        return latest->rule.kind == AnswerRule::Kind::peerDefault ? nullptr : &latest->rule;
    }
    return nullptr;
}

std::vector<std::string> ScriptedAnswers::unused() const {
    std::vector<std::string> out;
    for (const auto *list : {&standing, &once}) {
        for (const auto &entry : *list) {
            if (!entry.used && entry.rule.kind != AnswerRule::Kind::peerDefault) {
                out.push_back(entry.rule.location);
            }
        }
    }
    return out;
}

}  // namespace pellar::host
