// The commands of a session file, one row each: the word, how the rest of its line is
// read into a step, and what the runner does with the step (a step of its own, or a
// change between steps: a setting or a scripted answer). The reader and the runner read
// this table only, and the "known:" list of a mistake comes from it. "expect" lines
// are read apart: they belong to the step before them (see ExpectationTable).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/Session.h"
#include "peers/PeerSettings.h"

namespace pellar::host {

// What a command's reading may ask of the reader beyond its own line.
class CommandLine {
public:
    virtual ~CommandLine() = default;
    // The text that ends the command: the lines of "<<TAG", or the rest of the line.
    virtual std::string textOrHeredoc(std::string_view rest) = 0;
    // "FILE:LINE" of the command.
    virtual std::string location() const = 0;
};

// What a step asks of the runner.
class StepDriver {
public:
    // The container, as the sender of its own messages.
    static constexpr const char16_t *hostSender = u"Host";

    virtual ~StepDriver() = default;
    virtual void initialize() = 0;
    virtual void finalize(const std::u16string &text) = 0;
    virtual void context(const Step &step) = 0;
    // An inbound message from sender.
    virtual void deliver(const std::u16string &sender, const std::u16string &name, const std::u16string &payload) = 0;
    virtual const PeerSettings &settings() const = 0;
};

struct CommandRow {
    const char *word;
    Step::Kind kind;
    // Reads the rest of the line into the step; throws SessionArguments::Mistake.
    void (*parse)(CommandLine &line, Step &step, std::string_view rest);
    // Plays the step; null for a change between steps (applied by the runner).
    void (*run)(StepDriver &driver, const Step &step);
};

class CommandTable {
public:
    static const std::vector<CommandRow> &rows();
    // The row of that word, or null.
    static const CommandRow *find(std::string_view word);
    // The first row of that kind (answer and answer-once share one).
    static const CommandRow &of(Step::Kind kind);
    // "set, answer, ..., expect": for messages.
    static std::string names();
};

}  // namespace pellar::host
