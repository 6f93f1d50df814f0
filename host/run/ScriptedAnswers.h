// The answers a session scripted in the peers' place. An answer-once rule serves the
// next matching send only, in the order the session gave them; otherwise the latest
// standing rule that matches decides, and a "default" rule gives the message back to
// its peer. Rules that never served a send are reported at the end of the session.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "model/HostMessage.h"
#include "model/Session.h"

namespace pellar::host {

class ScriptedAnswers {
public:
    void add(const AnswerRule &rule);
    // The rule that answers this message, or null when its peer answers.
    const AnswerRule *take(const HostMessage &message);
    // "FILE:LINE" of every rule with an answer that never served a send.
    std::vector<std::string> unused() const;

    static bool matches(const AnswerRule &rule, const HostMessage &message);

private:
    struct Entry {
        AnswerRule rule;
        bool used = false;
    };
    std::vector<Entry> standing;
    std::vector<Entry> once;
    std::deque<Entry> spent;  // once rules that served their send; kept where they are
};

}  // namespace pellar::host
