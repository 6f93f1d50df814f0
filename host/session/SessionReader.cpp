/*
 * Turns session text into a Session of steps, each with the expectations that follow it. Reader
 * takes line after line; command makes a line either an expectation on the last action or a new
 * step, whose row in CommandTable parses the rest and may call back for a text of several lines. A
 * mistake ends its own command, not the reading, so one run reports many of them, but a single one
 * is enough to return no session. Every line is also kept as written, because the recorder later
 * copies the session by line number.
 */
#include "session/SessionReader.h"

#include <algorithm>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <system_error>

#include "files/FileBytes.h"
#include "files/FileProblem.h"
#include "kit/Utf.h"
#include "session/CommandTable.h"
#include "session/ExpectationTable.h"
#include "session/SessionArguments.h"

namespace pellar::host {
namespace {

// Carries just the message; Reader::read puts the file and line before it.
struct LineError {
    std::string what;
};

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    // "\r" is dropped at the end alone, for files with CRLF line ends.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
        s.remove_suffix(1);
    }
    return s;
}

std::vector<std::string> tokens(std::string_view s) {
    try {
        return SessionArguments::split(s);
    } catch (const SessionArguments::Mistake &m) {
        // Turned into a LineError because that is what the loop in Reader::read catches.
        throw LineError{m.what()};
    }
}

// The first word and the rest of the line.
std::pair<std::string_view, std::string_view> splitWord(std::string_view s) {
    // Quotes have no meaning in the first word; it ends at the first blank.
    std::size_t end = s.find_first_of(" \t");
    if (end == std::string_view::npos) {
        return {s, {}};
    }
    return {s.substr(0, end), trimmed(s.substr(end))};
}

// "<<TAG" with a tag of letters, digits and "_" starts a text of several lines.
bool isHeredocStart(std::string_view text) {
    // The tag has to be all of the text: "<<END" starts one, while "<<" alone or "<<END x" is
    // ordinary text.
    if (text.size() < 3 || text.substr(0, 2) != "<<") {
        return false;
    }
    return std::ranges::all_of(text.substr(2), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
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
    // The name is already taken off, so the limits count what follows it.
    if (a.size() < row->minArguments || a.size() > row->maxArguments) {
        throw LineError{std::string("usage: ") + row->usage};
    }
    if (row->parse != nullptr) {
        try {
            // Runs before the conversion to UTF-16, so the numbers it takes away never become text
            // arguments.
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

// Implements CommandLine so that the rows of CommandTable can ask for the location or for a text
// of several lines while they parse. Reading such a text moves the same line position on that read
// uses.
class Reader : public CommandLine {
public:
    Reader(std::string_view input, std::string name) : text(input), file(std::move(name)) {}

    std::optional<Session> read(std::vector<std::string> &errors) {
        Session session;
        session.file = file;
        while (nextLine()) {
            // Stored before the line is parsed, comments and faulty lines included, so that
            // lines[n - 1] is line n of the file.
            session.lines.emplace_back(withoutReturn(line));
            try {
                command(session);
            } catch (const LineError &e) {
                errors.push_back(file + ":" + std::to_string(lineNumber) + ": " + e.what);
            }
        }
        // Said only when nothing else went wrong, as a session whose steps all failed has its own
        // messages.
        if (errors.empty() && session.steps.empty()) {
            errors.push_back(file + ": the session has no steps");
        }
        if (!errors.empty()) {
            return std::nullopt;
        }
        return session;
    }

private:
    std::string_view text;
    std::string file;
    std::string_view line;
    int lineNumber = 0;
    int commandLine = 0;  // where the command being read starts
    // An index and not a pointer, because adding steps can move the vector's elements.
    std::size_t lastActionIndex = 0;
    bool haveAction = false;
    Session *reading = nullptr;  // the session being read

    static std::string_view withoutReturn(std::string_view l) {
        if (!l.empty() && l.back() == '\r') {
            l.remove_suffix(1);
        }
        return l;
    }

    bool nextLine() {
        if (text.empty()) {
            return false;
        }
        std::size_t end = text.find('\n');
        // Without a line break, end is npos and the rest of the text is the last line. A line
        // break at the very end adds no empty line after it.
        line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        return true;
    }

    // The lines after "<<TAG" up to a line holding TAG alone.
    std::string heredoc(const std::string &tag) {
        // Kept for the error: a missing end tag consumes all remaining lines, and the message
        // should name the line where the text starts.
        int start = lineNumber;
        std::string body;
        bool first = true;
        while (nextLine()) {
            reading->lines.emplace_back(withoutReturn(line));
            // The end tag may be indented. The body's lines keep their blanks and lose only a
            // final "\r".
            if (trimmed(line) == tag) {
                return body;
            }
            // The flag, and not an empty body, decides about the line break, so an empty first
            // line is kept. The lines a and b give "a\nb", without a break at the end.
            body += (first ? "" : "\n") + std::string(withoutReturn(line));
            first = false;
        }
        lineNumber = start;
        throw LineError{"no line '" + tag + "' ends the text that starts here"};
    }

    // Uses commandLine because lineNumber has moved on once a text of several lines was read.
    std::string location() const override { return file + ":" + std::to_string(commandLine); }

    std::string textOrHeredoc(std::string_view rest) override {
        if (isHeredocStart(rest)) {
            return heredoc(std::string(rest.substr(2)));
        }
        return SessionArguments::text(rest);
    }

    void expect(Session &session, std::string_view rest, std::string_view content) const {
        // Parsed before the test for a step, so a malformed expectation is reported as such even
        // at the top of the file.
        Expectation e = expectation(rest);
        if (!haveAction) {
            throw LineError{"expectation before any step"};
        }
        // "set" and "answer" lines in between do not count: an expectation after them still
        // belongs to the action before them.
        Step &target = session.steps[lastActionIndex];
        if (e.kind == Expectation::Kind::delivered && target.kind != Step::Kind::context) {
            throw LineError{"'expect delivered' follows a context step only"};
        }
        e.source = std::string(content);
        e.line = lineNumber;
        target.expectations.push_back(std::move(e));
    }

    void action(Step &step, std::string_view word, std::string_view rest) {
        const CommandRow *row = CommandTable::find(word);
        if (row == nullptr) {
            throw LineError{"unknown command '" + std::string(word) + "' (known: " + CommandTable::names() + ")"};
        }
        step.kind = row->kind;
        // Set before parse, which may ask for the location after it has moved lineNumber.
        commandLine = lineNumber;
        try {
            row->parse(*this, step, rest);
        } catch (const SessionArguments::Mistake &m) {
            throw LineError{m.what()};
        }
    }

    void command(Session &session) {
        // heredoc adds its lines through this pointer, so it has to be set before action runs.
        reading = &session;
        std::string_view content = trimmed(line);
        if (content.empty() || content.front() == '#') {
            return;
        }
        auto [word, rest] = splitWord(content);
        if (word == "expect") {
            expect(session, rest, content);
            return;
        }
        Step step;
        step.line = lineNumber;
        step.source = std::string(content);
        action(step, word, rest);
        step.lastLine = lineNumber;
        session.steps.push_back(std::move(step));
        Step::Kind kind = session.steps.back().kind;
        // These two kinds prepare later steps and take no expectations, so they leave the last
        // action as it was.
        if (kind != Step::Kind::set && kind != Step::Kind::answer) {
            haveAction = true;
            lastActionIndex = session.steps.size() - 1;
        }
    }
};

}  // namespace

std::optional<Session> SessionReader::read(std::string_view text, const std::string &file,
                                           std::vector<std::string> &errors) {
    // Drops a UTF-8 byte order mark, which would otherwise become part of the first command's
    // word.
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
        // Replaces the full path that read has set. Messages keep that path, since they were built
        // from the name passed to read.
        session->name = kit::pathToUtf8(file.filename());
        // Empty when the file was given as a bare name.
        session->baseDirectory = kit::pathToUtf8(file.parent_path());
    }
    return session;
}

std::optional<Session> SessionReader::readStandardInput(std::vector<std::string> &errors) {
    std::ostringstream content;
    content << std::cin.rdbuf();
    // Empty input is not bad; it goes on to read, which reports a session without steps.
    if (std::cin.bad()) {
        errors.emplace_back("standard input: cannot be read");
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
