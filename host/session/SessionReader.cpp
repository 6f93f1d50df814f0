#include "session/SessionReader.h"

#include <algorithm>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <system_error>

#include "cli/FileBytes.h"
#include "cli/FileProblem.h"
#include "kit/Utf.h"
#include "session/ExpectationTable.h"
#include "session/SessionArguments.h"

namespace pellar::host {
namespace {

struct LineError {
    std::string what;
};

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

std::vector<std::string> tokens(std::string_view s) {
    try {
        return SessionArguments::split(s);
    } catch (const SessionArguments::Mistake &m) {
        throw LineError{m.what()};
    }
}

std::pair<std::string, std::string_view> firstToken(std::string_view s) {
    try {
        return SessionArguments::first(s);
    } catch (const SessionArguments::Mistake &m) {
        throw LineError{m.what()};
    }
}

int countOf(const std::string &s, int minimum) {
    try {
        return SessionArguments::count(s, minimum);
    } catch (const SessionArguments::Mistake &m) {
        throw LineError{m.what()};
    }
}

std::string tailText(std::string_view rest) {
    try {
        return SessionArguments::text(rest);
    } catch (const SessionArguments::Mistake &m) {
        throw LineError{m.what()};
    }
}

// The first word and the rest of the line.
std::pair<std::string_view, std::string_view> splitWord(std::string_view s) {
    std::size_t end = s.find_first_of(" \t");
    if (end == std::string_view::npos) {
        return {s, {}};
    }
    return {s.substr(0, end), trimmed(s.substr(end))};
}

// "<<TAG" with a tag of letters, digits and "_" starts a text of several lines.
bool isHeredocStart(std::string_view text) {
    if (text.size() < 3 || text.substr(0, 2) != "<<") {
        return false;
    }
    for (char c : text.substr(2)) {
        bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
        if (!word) {
            return false;
        }
    }
    return true;
}

std::string knownNames(const std::vector<std::string> &names) {
    std::string out;
    for (const auto &n : names) {
        out += (out.empty() ? "" : ", ") + n;
    }
    return out;
}

void requireCount(const std::vector<std::string> &args, std::size_t min, std::size_t max, const char *usage) {
    if (args.size() < min || args.size() > max) {
        throw LineError{std::string("usage: ") + usage};
    }
}

Expectation expectation(std::string_view rest) {
    auto args = tokens(rest);
    if (args.empty()) {
        throw LineError{"expect what? (" + ExpectationTable::names() + ")"};
    }
    const ExpectationRow *row = ExpectationTable::find(args[0]);
    if (row == nullptr) {
        throw LineError{"unknown expectation '" + args[0] + "' (known: " + ExpectationTable::names() + ")"};
    }
    Expectation e;
    e.kind = row->kind;
    std::vector<std::string> a(args.begin() + 1, args.end());
    if (a.size() < row->minArguments || a.size() > row->maxArguments) {
        throw LineError{std::string("usage: ") + row->usage};
    }
    if (row->parse != nullptr) {
        try {
            row->parse(e, a);
        } catch (const SessionArguments::Mistake &m) {
            throw LineError{m.what()};
        }
    }
    for (const auto &s : a) {
        e.arguments.push_back(kit::toUtf16(s));
    }
    return e;
}

// The settings a session may change (their starting values are PeerSettings').
constexpr const char *settingNames[] = {"locale",       "jump-code",  "client-id", "local-config",   "target-url",
                                        "ui-analytics", "applet-dir", "applet-id", "applet-version", "instance-id"};

void setting(Step &step, std::string_view rest) {
    auto args = tokens(rest);
    requireCount(args, 2, 2, "set NAME VALUE");
    const std::vector<std::string> names(std::begin(settingNames), std::end(settingNames));
    if (std::find(names.begin(), names.end(), args[0]) == names.end()) {
        throw LineError{"unknown setting '" + args[0] + "' (known: " + knownNames(names) + ")"};
    }
    if (args[0] == "jump-code" && !SessionArguments::isInteger(args[1])) {
        throw LineError{"jump-code takes a number, not '" + args[1] + "'"};
    }
    if ((args[0] == "locale" || args[0] == "applet-dir" || args[0] == "local-config") && args[1].empty()) {
        throw LineError{args[0] + " cannot be empty"};
    }
    step.kind = Step::Kind::set;
    step.name = kit::toUtf16(args[0]);
    step.argument = kit::toUtf16(args[1]);
}

void context(Step &step, std::string_view rest) {
    auto args = tokens(rest);
    requireCount(args, 1, 2, "context enabled|disabled|absent [direct]");
    static const std::map<std::string, Step::Context, std::less<>> states = {
        {"enabled", Step::Context::enabled}, {"disabled", Step::Context::disabled}, {"absent", Step::Context::absent}};
    auto state = states.find(args[0]);
    if (state == states.end()) {
        throw LineError{"context is enabled, disabled or absent, not '" + args[0] + "'"};
    }
    if (args.size() == 2 && args[1] != "direct") {
        throw LineError{"'" + args[1] + "' after the context: only 'direct' may follow"};
    }
    step.kind = Step::Kind::context;
    step.context = state->second;
    step.direct = args.size() == 2;
}

// A scripted answer stays below this size, so that a typing mistake in --repeat cannot
// exhaust the machine.
constexpr std::size_t largestAnswer = std::size_t{64} << 20;

constexpr const char *answerUsage =
    "usage: answer[-once] PEER MESSAGE [--static] [--repeat N] TEXT...|<<END|null|empty|default";

class Reader {
public:
    Reader(std::string_view text, std::string file) : text_(text), file_(std::move(file)) {}

    std::optional<Session> read(std::vector<std::string> &errors) {
        Session session;
        session.file = file_;
        while (nextLine()) {
            session.lines.emplace_back(withoutReturn(line_));
            try {
                command(session);
            } catch (const LineError &e) {
                errors.push_back(file_ + ":" + std::to_string(lineNumber_) + ": " + e.what);
            }
        }
        if (errors.empty() && session.steps.empty()) {
            errors.push_back(file_ + ": the session has no steps");
        }
        if (!errors.empty()) {
            return std::nullopt;
        }
        return session;
    }

private:
    std::string_view text_;
    std::string file_;
    std::string_view line_;
    int lineNumber_ = 0;
    std::size_t lastActionIndex_ = 0;
    bool haveAction_ = false;
    Session *session_ = nullptr;

    static std::string_view withoutReturn(std::string_view l) {
        if (!l.empty() && l.back() == '\r') {
            l.remove_suffix(1);
        }
        return l;
    }

    bool nextLine() {
        if (text_.empty()) {
            return false;
        }
        std::size_t end = text_.find('\n');
        line_ = text_.substr(0, end);
        text_.remove_prefix(end == std::string_view::npos ? text_.size() : end + 1);
        ++lineNumber_;
        return true;
    }

    // The lines after "<<TAG" up to a line holding TAG alone.
    std::string heredoc(const std::string &tag) {
        int start = lineNumber_;
        std::string body;
        bool first = true;
        while (nextLine()) {
            session_->lines.emplace_back(withoutReturn(line_));
            if (trimmed(line_) == tag) {
                return body;
            }
            body += (first ? "" : "\n") + std::string(withoutReturn(line_));
            first = false;
        }
        lineNumber_ = start;
        throw LineError{"no line '" + tag + "' ends the text that starts here"};
    }

    // The text that ends a command: the lines of "<<TAG", or the rest of the line.
    std::string textOrHeredoc(std::string_view rest) {
        if (isHeredocStart(rest)) {
            return heredoc(std::string(rest.substr(2)));
        }
        return tailText(rest);
    }

    // Reads the flags at the start of rest; leaves rest after them.
    static void answerFlags(AnswerRule &rule, std::size_t &repeat, std::string_view &rest) {
        while (rest.substr(0, 2) == "--") {
            auto [flag, after] = firstToken(rest);
            if (flag == "--static") {
                rule.memory = AnswerRule::Memory::staticText;
            } else if (flag == "--repeat") {
                auto [n, next] = firstToken(after);
                repeat = static_cast<std::size_t>(countOf(n, 1));
                after = next;
            } else {
                throw LineError{"unknown flag '" + flag + "' (known: --static, --repeat N)"};
            }
            rest = after;
        }
    }

    void answer(Step &step, std::string_view word, std::string_view rest) {
        AnswerRule &rule = step.answer;
        rule.once = word == "answer-once";
        std::size_t repeat = 1;
        // The flags go before PEER or right before the text.
        answerFlags(rule, repeat, rest);
        auto [peer, afterPeer] = firstToken(rest);
        auto [message, text] = firstToken(afterPeer);
        answerFlags(rule, repeat, text);
        if (peer.empty() || message.empty() || text.empty()) {
            throw LineError{answerUsage};
        }
        rule.peer = kit::toUtf16(peer);
        rule.message = kit::toUtf16(message);
        if (text == "null" || text == "default") {
            rule.kind = text == "null" ? AnswerRule::Kind::null : AnswerRule::Kind::peerDefault;
            if (repeat != 1 || rule.memory == AnswerRule::Memory::staticText) {
                throw LineError{"a " + std::string(text) + " answer takes neither --repeat nor --static"};
            }
        } else {
            std::string once = text == "empty" ? std::string() : textOrHeredoc(text);
            if (!once.empty() && repeat > largestAnswer / once.size()) {
                throw LineError{"the answer would be larger than 64 MiB"};
            }
            std::u16string unit = kit::toUtf16(once);
            for (std::size_t i = 0; i < repeat; ++i) {
                rule.text += unit;
            }
        }
        rule.location = file_ + ":" + std::to_string(step.line);
        step.kind = Step::Kind::answer;
    }

    void expect(Session &session, std::string_view rest, std::string_view content) {
        Expectation e = expectation(rest);
        if (!haveAction_) {
            throw LineError{"expectation before any step"};
        }
        Step &target = session.steps[lastActionIndex_];
        if (e.kind == Expectation::Kind::delivered && target.kind != Step::Kind::context) {
            throw LineError{"'expect delivered' follows a context step only"};
        }
        e.source = std::string(content);
        e.line = lineNumber_;
        target.expectations.push_back(std::move(e));
    }

    void action(Step &step, std::string_view word, std::string_view rest) {
        if (word == "set") {
            setting(step, rest);
        } else if (word == "answer" || word == "answer-once") {
            answer(step, word, rest);
        } else if (word == "initialize" || word == "learn-more") {
            if (!rest.empty()) {
                throw LineError{std::string(word) + " takes no arguments"};
            }
            step.kind = word == "initialize" ? Step::Kind::initialize : Step::Kind::learnMore;
        } else if (word == "message") {
            auto [name, payload] = firstToken(rest);
            if (name.empty()) {
                throw LineError{"usage: message NAME PAYLOAD... or message NAME <<END"};
            }
            step.kind = Step::Kind::message;
            step.name = kit::toUtf16(name);
            step.payload = kit::toUtf16(textOrHeredoc(payload));
        } else if (word == "context") {
            context(step, rest);
        } else if (word == "search") {
            step.kind = Step::Kind::search;
            step.argument = kit::toUtf16(tailText(rest));
        } else if (word == "ui") {
            auto args = tokens(rest);
            requireCount(args, 1, 1, "ui ACTION");
            step.kind = Step::Kind::uiAction;
            step.name = kit::toUtf16(args[0]);
        } else if (word == "ui-log") {
            step.kind = Step::Kind::uiLog;
            step.argument = kit::toUtf16(tailText(rest));
        } else if (word == "finalize") {
            step.kind = Step::Kind::finalize;
            step.argument = rest.empty() ? u"pellview-host is unloading the applet" : kit::toUtf16(tailText(rest));
        } else {
            throw LineError{"unknown command '" + std::string(word) +
                            "' (known: set, answer, answer-once, initialize, message, context, search, "
                            "learn-more, ui, ui-log, finalize, expect)"};
        }
    }

    void command(Session &session) {
        session_ = &session;
        std::string_view content = trimmed(line_);
        if (content.empty() || content.front() == '#') {
            return;
        }
        auto [word, rest] = splitWord(content);
        if (word == "expect") {
            expect(session, rest, content);
            return;
        }
        Step step;
        step.line = lineNumber_;
        step.source = std::string(content);
        action(step, word, rest);
        step.lastLine = lineNumber_;
        session.steps.push_back(std::move(step));
        Step::Kind kind = session.steps.back().kind;
        if (kind != Step::Kind::set && kind != Step::Kind::answer) {
            haveAction_ = true;
            lastActionIndex_ = session.steps.size() - 1;
        }
    }
};

}  // namespace

std::optional<Session> SessionReader::read(std::string_view text, const std::string &file,
                                           std::vector<std::string> &errors) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    auto session = Reader(text, file).read(errors);
    if (session) {
        session->name = file;
    }
    return session;
}

std::optional<Session> SessionReader::readFile(const std::filesystem::path &file, std::vector<std::string> &errors) {
    std::string name = kit::pathToUtf8(file);
    std::error_code ec;
    // A directory opens as a stream of nothing on some systems.
    const auto content = std::filesystem::is_directory(file, ec) ? std::nullopt : readFileBytes(file);
    if (!content) {
        errors.push_back(name + ": cannot be read: " + FileProblem::whyUnreadable(file));
        return std::nullopt;
    }
    auto session = read(*content, name, errors);
    if (session) {
        session->name = kit::pathToUtf8(file.filename());
        session->baseDirectory = kit::pathToUtf8(file.parent_path());
    }
    return session;
}

std::optional<Session> SessionReader::readStandardInput(std::vector<std::string> &errors) {
    std::ostringstream content;
    content << std::cin.rdbuf();
    if (std::cin.bad()) {
        errors.push_back("standard input: cannot be read");
        return std::nullopt;
    }
    auto session = read(content.str(), "standard input", errors);
    if (session) {
        // Relative paths of its settings are taken from the working directory.
        session->baseDirectory = ".";
    }
    return session;
}

}  // namespace pellar::host
