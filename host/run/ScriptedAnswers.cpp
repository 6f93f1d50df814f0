#include "run/ScriptedAnswers.h"

#include "run/ExpectationChecker.h"

namespace pellar::host {

void ScriptedAnswers::add(const AnswerRule &rule) { (rule.once ? once_ : standing_).push_back({rule, false}); }

bool ScriptedAnswers::matches(const AnswerRule &rule, const HostMessage &message) {
    bool peer = ExpectationChecker::matches(rule.peer, message.receiverAppletID) ||
                ExpectationChecker::matches(rule.peer, message.receiverKind);
    return peer && ExpectationChecker::matches(rule.message, message.messageName);
}

const AnswerRule *ScriptedAnswers::take(const HostMessage &message) {
    for (auto it = once_.begin(); it != once_.end(); ++it) {
        if (matches(it->rule, message)) {
            it->used = true;
            spent_.push_back(std::move(*it));
            once_.erase(it);
            const AnswerRule &rule = spent_.back().rule;
            return rule.kind == AnswerRule::Kind::peerDefault ? nullptr : &rule;
        }
    }
    for (auto it = standing_.rbegin(); it != standing_.rend(); ++it) {
        if (matches(it->rule, message)) {
            it->used = true;
            return it->rule.kind == AnswerRule::Kind::peerDefault ? nullptr : &it->rule;
        }
    }
    return nullptr;
}

std::vector<std::string> ScriptedAnswers::unused() const {
    std::vector<std::string> out;
    for (const auto *list : {&standing_, &once_}) {
        for (const auto &entry : *list) {
            if (!entry.used && entry.rule.kind != AnswerRule::Kind::peerDefault) {
                out.push_back(entry.rule.location);
            }
        }
    }
    return out;
}

}  // namespace pellar::host
