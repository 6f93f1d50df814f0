/*
 * Judges one expectation against what a step left behind and returns the verdict with a text that
 * describes what was seen. check selects the function through the row of the expectation's kind in
 * ExpectationTable. Most functions search the recorded Observations, while panel and text ask the
 * UI peer for its present state. Patterns are compared by matches. Nothing here alters its inputs,
 * and the argument positions are used as given, so an expectation must already carry the arguments
 * its kind needs.
 */
#include "session/ExpectationChecker.h"

#include <functional>
#include <vector>

#include "kit/Utf.h"
#include "session/ExpectationTable.h"

namespace pellar::host {
namespace {

using Kind = Expectation::Kind;
using Result = ExpectationChecker::Result;

std::string inQuotes(std::u16string_view text) { return "\"" + kit::toUtf8(text) + "\""; }

// Joins the descriptions with "; " and says "nothing" for an empty list, so a message never ends
// in a bare colon. describe receives whatever the container holds, be it an object or a pointer.
template <typename Items, typename Describe>
std::string listOf(const Items &items, Describe describe) {
    std::string out;
    for (const auto &item : items) {
        out += (out.empty() ? "" : "; ") + describe(item);
    }
    return out.empty() ? "nothing" : out;
}

// The first pattern may fit either the receiver's applet ID or its kind. The payload is left to
// the callers, which compare it when a third argument exists.
bool sentMatches(const Observations::Sent &s, const std::vector<std::u16string> &a) {
    const HostMessage &m = s.message;
    bool receiver =
        ExpectationChecker::matches(a[0], m.receiverAppletID) || ExpectationChecker::matches(a[0], m.receiverKind);
    return receiver && ExpectationChecker::matches(a[1], m.messageName);
}

std::string sentList(const Observations &o) {
    return listOf(o.sent, [](const Observations::Sent &s) {
        return kit::toUtf8(s.message.receiver()) + " " + kit::toUtf8(s.message.messageName);
    });
}

Result sentMessages(const Expectation &e, const Observations &o) {
    std::vector<const Observations::Sent *> hits;
    for (const auto &s : o.sent) {
        if (sentMatches(s, e.arguments)) {
            hits.push_back(&s);
        }
    }
    // notSent and sentTimes are settled by receiver and name alone; the payload pattern below
    // applies to the remaining kind. sentTimes wants the exact number, so three hits do not meet
    // an expected two.
    switch (e.kind) {
        case Kind::notSent:
            return {hits.empty(), "sent: " + sentList(o)};
        case Kind::sentTimes:
            return {static_cast<int>(hits.size()) == e.number,
                    std::to_string(hits.size()) + " such messages; sent: " + sentList(o)};
        default:
            break;
    }
    if (e.arguments.size() < 3) {
        return {!hits.empty(), "sent: " + sentList(o)};
    }
    // One hit with a fitting payload is enough, even if other messages of that name carried
    // something else.
    for (const auto *s : hits) {
        if (ExpectationChecker::matches(e.arguments[2], s->message.payload)) {
            return {true, {}};
        }
    }
    // The two failures are told apart: without a hit the text lists all messages sent, otherwise
    // it shows the payloads of the hits, where the difference lies.
    if (hits.empty()) {
        return {false, "sent: " + sentList(o)};
    }
    return {false,
            "payloads: " + listOf(hits, [](const Observations::Sent *s) { return inQuotes(s->message.payload); })};
}

bool logMatches(const Observations::LogLine &l, const Expectation &e) {
    // A negative level stands for any level.
    return (e.level < 0 || l.level == e.level) && ExpectationChecker::matches(e.arguments[0], l.text);
}

std::string logList(const Observations &o) {
    return "log lines: " + listOf(o.logs, [](const Observations::LogLine &l) {
               return std::to_string(l.level) + " " + inQuotes(l.text);
           });
}

Result logLines(const Expectation &e, const Observations &o) {
    int hits = 0;
    for (const auto &l : o.logs) {
        hits += logMatches(l, e) ? 1 : 0;
    }
    // logTimes needs the exact count; otherwise one matching line is enough.
    if (e.kind == Kind::logTimes) {
        return {hits == e.number, std::to_string(hits) + " such lines; " + logList(o)};
    }
    return {hits > 0, logList(o)};
}

// The N-th message or log line of the step: the one the expectation names.
Result nthSent(const Expectation &e, const Observations &o) {
    // Numbers count from 1: with two messages, 2 reads index 1, while 3 is answered here before
    // the index could run past the end.
    if (static_cast<std::size_t>(e.number) > o.sent.size()) {
        return {false, "only " + std::to_string(o.sent.size()) + " messages; sent: " + sentList(o)};
    }
    const auto &s = o.sent[static_cast<std::size_t>(e.number) - 1];
    bool met = sentMatches(s, e.arguments) &&
               (e.arguments.size() < 3 || ExpectationChecker::matches(e.arguments[2], s.message.payload));
    return {met, "message " + std::to_string(e.number) + ": " + kit::toUtf8(s.message.receiver()) + " " +
                     kit::toUtf8(s.message.messageName) + " " + inQuotes(s.message.payload)};
}

Result nthLog(const Expectation &e, const Observations &o) {
    if (static_cast<std::size_t>(e.number) > o.logs.size()) {
        return {false, "only " + std::to_string(o.logs.size()) + " " + logList(o)};
    }
    // The position counts all log lines of the step, whatever their level; the chosen line must
    // then fit both level and text.
    const auto &l = o.logs[static_cast<std::size_t>(e.number) - 1];
    return {logMatches(l, e),
            "log line " + std::to_string(e.number) + ": " + std::to_string(l.level) + " " + inQuotes(l.text)};
}

Result anyOf(const std::vector<std::u16string> &items, const std::u16string &pattern, const char *what) {
    for (const auto &item : items) {
        if (ExpectationChecker::matches(pattern, item)) {
            return {true, {}};
        }
    }
    return {false, std::string(what) + ": " + listOf(items, [](const std::u16string &s) { return inQuotes(s); })};
}

bool eventMatches(const Observations::Event &ev, const Expectation &e) {
    if (!ExpectationChecker::matches(e.arguments[0], ev.code)) {
        return false;
    }
    // Every listed parameter must be found, in any order. Parameters of the event that the
    // expectation does not list are ignored.
    for (std::size_t i = 1; i < e.arguments.size(); ++i) {
        const std::u16string &param = e.arguments[i];
        // Splits at the first equals sign, so the value may contain more of them: "a=b=c" asks for
        // name a with value b=c. The name is compared exactly, the value as a pattern.
        std::size_t eq = param.find(u'=');
        std::u16string name = param.substr(0, eq);
        std::u16string value = param.substr(eq + 1);
        bool found = false;
        for (const auto &[n, v] : ev.params) {
            found = found || (n == name && ExpectationChecker::matches(value, v));
        }
        if (!found) {
            return false;
        }
    }
    return true;
}

// A single event has to satisfy the code and all parameters; they cannot be gathered from several
// events.
Result events(const Expectation &e, const Observations &o) {
    for (const auto &ev : o.events) {
        if (eventMatches(ev, e)) {
            return {true, {}};
        }
    }
    return {false, "events: " + listOf(o.events, [](const Observations::Event &ev) {
                       std::string out = kit::toUtf8(ev.code);
                       for (const auto &[n, v] : ev.params) {
                           out += " " + kit::toUtf8(n) + "=" + inQuotes(v);
                       }
                       return out;
                   })};
}

}  // namespace

// The pattern must cover the whole text, case included. A star stands for any run of characters,
// even none, and a backslash before a star makes it literal. An empty pattern fits only an empty
// text.
bool ExpectationChecker::matches(std::u16string_view pattern, std::u16string_view text) {
    // Iterative glob match with one backtracking point, linear in practice.
    std::size_t p = 0;
    std::size_t t = 0;
    std::size_t starP = std::u16string_view::npos;
    std::size_t starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            // starP is the place after the star and starT the end of the run it has swallowed so
            // far. A later star overwrites both, since earlier ones need no second try.
            starP = ++p;
            starT = t;
            continue;
        }
        bool escaped = p + 1 < pattern.size() && pattern[p] == u'\\' && pattern[p + 1] == u'*';
        char16_t want = escaped ? u'*' : (p < pattern.size() ? pattern[p] : u'\0');
        // The bound is tested again because the null character above is only a filler for a
        // used-up pattern; a real one in the text must not match it.
        if (p < pattern.size() && want == text[t]) {
            p += escaped ? 2 : 1;
            ++t;
        } else if (starP != std::u16string_view::npos) {
            // Lets the last star swallow one more character and retries from behind it. For "a*c"
            // against "abcc" the star first takes "b", the pattern then ends one character early,
            // and the retry with "bc" succeeds.
            p = starP;
            t = ++starT;
        } else {
            return false;
        }
    }
    // Stars left over match the empty rest, so "abc*" fits "abc". An escaped star begins with a
    // backslash and is not skipped.
    while (p < pattern.size() && pattern[p] == u'*') {
        ++p;
    }
    return p == pattern.size();
}

ExpectationChecker::Result ExpectationChecker::check(const Expectation &e, const Observations &o,
                                                     const UiAppletPeer &ui) {
    return ExpectationTable::row(e.kind).check(e, o, ui);
}

Result ExpectationChecker::answer(const Expectation &e, const Observations &o, const UiAppletPeer &) {
    // Having no answer differs from having an empty one: without an answer even the pattern "*"
    // fails.
    if (!o.answer) {
        return {false, "no message reached the applet in this step"};
    }
    return {matches(e.arguments[0], *o.answer), "answer " + inQuotes(*o.answer)};
}

Result ExpectationChecker::sent(const Expectation &e, const Observations &o, const UiAppletPeer &) {
    return sentMessages(e, o);
}

Result ExpectationChecker::sentAt(const Expectation &e, const Observations &o, const UiAppletPeer &) {
    return nthSent(e, o);
}

Result ExpectationChecker::log(const Expectation &e, const Observations &o, const UiAppletPeer &) {
    return logLines(e, o);
}

Result ExpectationChecker::logAt(const Expectation &e, const Observations &o, const UiAppletPeer &) {
    return nthLog(e, o);
}

Result ExpectationChecker::opened(const Expectation &e, const Observations &o, const UiAppletPeer &) {
    return anyOf(o.opened, e.arguments[0], "opened");
}

Result ExpectationChecker::alert(const Expectation &e, const Observations &o, const UiAppletPeer &) {
    return anyOf(o.alerts, e.arguments[0], "alerts");
}

Result ExpectationChecker::proxyDialog(const Expectation &, const Observations &o, const UiAppletPeer &) {
    // The text is fixed and fits only the unmet case.
    return {o.proxyDialogs > 0, "no proxy dialog"};
}

Result ExpectationChecker::event(const Expectation &e, const Observations &o, const UiAppletPeer &) {
    return events(e, o);
}

Result ExpectationChecker::panel(const Expectation &e, const Observations &, const UiAppletPeer &ui) {
    // Compared exactly, without wildcards, and against the state at the time of the check; a state
    // passed through during the step goes unseen.
    return {ui.panelState() == e.arguments[0], "panel " + kit::toUtf8(ui.panelState())};
}

Result ExpectationChecker::text(const Expectation &e, const Observations &, const UiAppletPeer &ui) {
    auto text = ui.text(e.arguments[0]);
    // A text that is not shown fails before any pattern is tried, so "*" can be used to ask that
    // it exists.
    if (!text) {
        return {false, "the panel shows no text " + inQuotes(e.arguments[0])};
    }
    return {matches(e.arguments[1], *text), "text " + inQuotes(*text)};
}

Result ExpectationChecker::delivered(const Expectation &e, const Observations &o, const UiAppletPeer &) {
    // Comparing the two truth values serves both directions; any word other than "yes" expects
    // that nothing was delivered.
    return {o.delivered == (e.arguments[0] == u"yes"), o.delivered ? "delivered" : "not delivered"};
}

}  // namespace pellar::host
