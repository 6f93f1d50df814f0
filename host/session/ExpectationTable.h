// The expectations a session may state, one row each: the name after "expect", the
// usage, how many arguments it takes, how its arguments are read, how it is checked
// after its step, and what the recorder writes for it. The reader, the checker and the
// recorder read this table only, and the "known:" list of a mistake comes from it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Observations.h"
#include "model/Session.h"
#include "peers/UiAppletPeer.h"
#include "session/ExpectationChecker.h"

namespace pellar::host {

// What the recorder hands a row: the step just run and where the lines go.
struct ExpectationRecording {
    const Step &step;
    const Observations &observed;
    const UiAppletPeer &ui;
    // The exact pattern for a text (volatile parts starred).
    std::function<std::string(std::u16string_view)> pattern;
    // The panel's texts as last recorded: they are written again only when they change.
    std::vector<std::pair<std::u16string, std::u16string>> &lastTexts;
    std::vector<std::string> &lines;

    void add(const char *name, const std::vector<std::string> &arguments);
};

struct ExpectationRow {
    const char *name;
    Expectation::Kind kind;
    const char *usage;  // the whole line, for "usage: ..."
    std::size_t minArguments;
    std::size_t maxArguments;
    // Takes the numbers (count, level) out of the arguments and checks the values;
    // throws SessionArguments::Mistake. Null when the arguments are texts only.
    void (*parse)(Expectation &expectation, std::vector<std::string> &arguments);
    ExpectationChecker::Result (*check)(const Expectation &, const Observations &, const UiAppletPeer &);
    // Writes what the step did as expectations of this kind; null for a kind the
    // recorder leaves to the others (a more exact one says the same).
    void (*record)(ExpectationRecording &recording);
};

class ExpectationTable {
public:
    // In the order the recorder writes them and the documentation lists them.
    static const std::vector<ExpectationRow> &rows();
    static const ExpectationRow &row(Expectation::Kind kind);
    // The row of that name, or null.
    static const ExpectationRow *find(std::string_view name);
    // "answer, delivered, sent, ...": for messages.
    static std::string names();
};

}  // namespace pellar::host
