/*
 * Keeps one static list that binds the name of an expectation to its argument limits and to its
 * parse, check and record functions. On reading, a row is looked up by name, the argument count is
 * tested against its limits, and then its parse function moves leading numbers into the
 * Expectation, so that only texts are left for the checker. The record functions go the other way:
 * they turn observations into "expect" lines that the same rows can read back. Limits, parse
 * function and record function of a row therefore have to change together.
 */
#include "session/ExpectationTable.h"

#include <algorithm>
#include <stdexcept>

#include "kit/Utf.h"
#include "session/SessionArguments.h"

namespace pellar::host {

// Quotes every argument where needed, so that the line splits back into the same arguments: the
// text "a b" is written in double quotes, and an empty one as two quotes.
void ExpectationRecording::add(const char *name, const std::vector<std::string> &arguments) {
    std::string out = std::string("expect ") + name;
    for (const auto &a : arguments) {
        out += " " + SessionArguments::quoted(a);
    }
    lines.push_back(std::move(out));
}

namespace {

using Kind = Expectation::Kind;
using Mistake = SessionArguments::Mistake;
using Checker = ExpectationChecker;

// ---- reading the arguments ----

// "N ...": a count first (from 1 on for a position).
template <int minimum>
void leadingCount(Expectation &e, std::vector<std::string> &a) {
    // a[0] exists because the reader tests the row's minimum count before it calls parse. Taking
    // the number off the front leaves the texts where the count-free kinds have them: "sent-times
    // 2 R M" gives number 2 and the arguments R and M, as for "sent R M".
    e.number = SessionArguments::count(a[0], minimum);
    a.erase(a.begin());
}

void leadingLevel(Expectation &e, std::vector<std::string> &a) {
    // A level of "*" is stored as -1, which stands for any level.
    e.level = SessionArguments::level(a[0]);
    a.erase(a.begin());
}

template <int minimum>
void leadingCountAndLevel(Expectation &e, std::vector<std::string> &a) {
    // The count has to go first, since its removal is what brings the level to a[0]. "log-at 2 *
    // x" ends as number 2, level -1 and the single argument x.
    leadingCount<minimum>(e, a);
    leadingLevel(e, a);
}

void eventParameters(Expectation &, std::vector<std::string> &a) {
    // Starts at 1 because a[0] is the event code. Just the presence of "=" is tested, so an empty
    // value (NAME=) is accepted.
    for (std::size_t i = 1; i < a.size(); ++i) {
        if (a[i].find('=') == std::string::npos) {
            throw Mistake("event parameter '" + a[i] + "' is not NAME=VALUE");
        }
    }
}

void panelState(Expectation &, std::vector<std::string> &a) {
    // The state is compared as a plain word, not as a pattern, so "*" is refused here. The word
    // stays in the arguments for the checker.
    if (a[0] != "visible" && a[0] != "hidden" && a[0] != "not-loaded") {
        throw Mistake("panel is visible, hidden or not-loaded, not '" + a[0] + "'");
    }
}

void yesOrNo(Expectation &, std::vector<std::string> &a) {
    if (a[0] != "yes" && a[0] != "no") {
        throw Mistake("delivered is yes or no, not '" + a[0] + "'");
    }
}

// ---- recording what a step did ----

void recordAnswer(ExpectationRecording &r) {
    // No line is written for a missing answer, but an answer that is present and empty still gets
    // one.
    if (r.observed.answer) {
        r.add("answer", {r.pattern(*r.observed.answer)});
    }
}

void recordDelivered(ExpectationRecording &r) {
    // The reader refuses "expect delivered" after any other kind of step, so writing it there
    // would give a file that cannot be read back.
    if (r.step.kind == Step::Kind::context) {
        r.add("delivered", {r.observed.delivered ? "yes" : "no"});
    }
}

void recordSentTimes(ExpectationRecording &r) {
    // Written for a count of 0 too, since that is how the record says that nothing was sent. The
    // stars for receiver and message make the number the total.
    r.add("sent-times", {std::to_string(r.observed.sent.size()), "*", "*"});
}

void recordSentAt(ExpectationRecording &r) {
    for (std::size_t i = 0; i < r.observed.sent.size(); ++i) {
        const HostMessage &m = r.observed.sent[i].message;
        // Positions are written from 1, because the row's parse function refuses 0.
        r.add("sent-at",
              {std::to_string(i + 1), r.pattern(m.receiver()), r.pattern(m.messageName), r.pattern(m.payload)});
    }
}

// The first star is the level, the second the text, so this is the total over all levels.
void recordLogTimes(ExpectationRecording &r) { r.add("log-times", {std::to_string(r.observed.logs.size()), "*", "*"}); }

void recordLogAt(ExpectationRecording &r) {
    for (std::size_t i = 0; i < r.observed.logs.size(); ++i) {
        const auto &l = r.observed.logs[i];
        r.add("log-at", {std::to_string(i + 1), std::to_string(l.level), r.pattern(l.text)});
    }
}

void recordOpened(ExpectationRecording &r) {
    for (const auto &address : r.observed.opened) {
        r.add("opened", {r.pattern(address)});
    }
}

void recordAlerts(ExpectationRecording &r) {
    for (const auto &alert : r.observed.alerts) {
        r.add("alert", {r.pattern(alert)});
    }
}

void recordProxyDialog(ExpectationRecording &r) {
    // Several dialogs still give one line, as the row takes no arguments and so has no place for a
    // number.
    if (r.observed.proxyDialogs > 0) {
        r.add("proxy-dialog", {});
    }
}

void recordEvents(ExpectationRecording &r) {
    for (const auto &event : r.observed.events) {
        // The code comes first, then one NAME=VALUE for each parameter, as eventParameters
        // expects. The volatile parts are starred in the value and not in the name. A value with
        // blanks gets its quotes around the whole argument, which reads back the same.
        std::vector<std::string> arguments{r.pattern(event.code)};
        for (const auto &[name, value] : event.params) {
            arguments.push_back(kit::toUtf8(name) + "=" + r.pattern(value));
        }
        r.add("event", arguments);
    }
}

void recordPanel(ExpectationRecording &r) { r.add("panel", {kit::toUtf8(r.ui.panelState())}); }

// The texts only when they changed: the messages recorded before pin down how.
void recordTexts(ExpectationRecording &r) {
    // The whole list is compared, so one changed text makes all of them be written again.
    auto texts = r.ui.texts();
    if (texts == r.lastTexts) {
        return;
    }
    for (const auto &[id, text] : texts) {
        r.add("text", {kit::toUtf8(id), r.pattern(text)});
    }
    // Stored after the loop, which still reads the list. lastTexts is a reference, so the next
    // recording that is given the same list compares with this one.
    r.lastTexts = std::move(texts);
}

}  // namespace

const std::vector<ExpectationRow> &ExpectationTable::rows() {
    // Built on the first call and constant from then on, so the references and pointers handed out
    // by row and find stay valid. The two numbers count the arguments before parse takes any away:
    // "sent-at" has 3 to 4, which are N, receiver, message and the optional payload. Kinds that
    // share a checker, such as "sent" and "not-sent", reach it with their kind in the Expectation.
    static const std::vector<ExpectationRow> table = {
        {"answer", Kind::answer, "expect answer TEXT", 1, 1, nullptr, &Checker::answer, &recordAnswer},
        {"delivered", Kind::delivered, "expect delivered yes|no", 1, 1, &yesOrNo, &Checker::delivered,
         &recordDelivered},
        {"sent", Kind::sent, "expect sent RECEIVER MESSAGE [PAYLOAD]", 2, 3, nullptr, &Checker::sent, nullptr},
        {"not-sent", Kind::notSent, "expect not-sent RECEIVER MESSAGE", 2, 2, nullptr, &Checker::sent, nullptr},
        {"sent-times", Kind::sentTimes, "expect sent-times N RECEIVER MESSAGE", 3, 3, &leadingCount<0>, &Checker::sent,
         &recordSentTimes},
        {"sent-at", Kind::sentAt, "expect sent-at N RECEIVER MESSAGE [PAYLOAD]", 3, 4, &leadingCount<1>,
         &Checker::sentAt, &recordSentAt},
        {"log", Kind::log, "expect log LEVEL|* TEXT", 2, 2, &leadingLevel, &Checker::log, nullptr},
        {"log-times", Kind::logTimes, "expect log-times N LEVEL|* TEXT", 3, 3, &leadingCountAndLevel<0>, &Checker::log,
         &recordLogTimes},
        {"log-at", Kind::logAt, "expect log-at N LEVEL|* TEXT", 3, 3, &leadingCountAndLevel<1>, &Checker::logAt,
         &recordLogAt},
        {"opened", Kind::opened, "expect opened ADDRESS", 1, 1, nullptr, &Checker::opened, &recordOpened},
        {"alert", Kind::alert, "expect alert VISIBILITY", 1, 1, nullptr, &Checker::alert, &recordAlerts},
        {"proxy-dialog", Kind::proxyDialog, "expect proxy-dialog", 0, 0, nullptr, &Checker::proxyDialog,
         &recordProxyDialog},
        {"event", Kind::event, "expect event CODE [NAME=VALUE...]", 1, 50, &eventParameters, &Checker::event,
         &recordEvents},
        {"panel", Kind::panel, "expect panel visible|hidden|not-loaded", 1, 1, &panelState, &Checker::panel,
         &recordPanel},
        {"text", Kind::text, "expect text ID TEXT", 2, 2, nullptr, &Checker::text, &recordTexts},
    };
    return table;
}

const ExpectationRow &ExpectationTable::row(Expectation::Kind kind) {
    const auto &table = rows();
    auto it = std::find_if(table.begin(), table.end(), [kind](const ExpectationRow &r) { return r.kind == kind; });
    if (it == table.end()) {
        // A logic_error, not a Mistake: no session text can cause it, only a Kind that was added
        // without a row.
        throw std::logic_error("an expectation kind without a row");
    }
    return *it;
}

const ExpectationRow *ExpectationTable::find(std::string_view name) {
    for (const ExpectationRow &r : rows()) {
        // The whole name has to match, case included. Null leaves it to the caller to word the
        // error.
        if (name == r.name) {
            return &r;
        }
    }
    return nullptr;
}

std::string ExpectationTable::names() {
    std::string out;
    for (const ExpectationRow &r : rows()) {
        out += (out.empty() ? "" : ", ") + std::string(r.name);
    }
    return out;
}

}  // namespace pellar::host
