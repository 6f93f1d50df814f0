/*
 * Parses the line-based session language into a Session, skipping blank lines and lines that start
 * with "#". A command line becomes a Step, except that expect lines are attached to the latest
 * step that is not a set. Helpers throw mistakes as LineError and Reader::read catches them line
 * by line, so one run can report several; a session is returned only when there are none. The
 * reader works on views into the caller's text, which has to outlive the read, while the Session
 * gets strings of its own.
 */
#include "SessionReader.h"

#include "Utf.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace pellar::host {
namespace {

// Carries the text alone; Reader::read adds the file name and line number when it catches one, so
// the helpers need not know where they are.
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

// Splits an argument list at blanks, honouring double quotes.
std::vector<std::string> tokens(std::string_view s) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == ' ' || s[i] == '\t') {
            ++i;
            continue;
        }
        std::string token;
        // Quotes matter only at the start of an argument: a"b is kept as written, while "" gives
        // an empty argument, which blanks alone cannot.
        if (s[i] == '"') {
            ++i;
            bool closed = false;
            while (i < s.size()) {
                char c = s[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && i < s.size() && (s[i] == '"' || s[i] == '\\')) {
                    c = s[i++];
                }
                token.push_back(c);
            }
            if (!closed) {
                throw LineError{"unterminated quoted argument"};
            }
            // Without this check "a"b would silently become the two arguments a and b.
            if (i < s.size() && s[i] != ' ' && s[i] != '\t') {
                throw LineError{"blank expected after a quoted argument"};
            }
        } else {
            while (i < s.size() && s[i] != ' ' && s[i] != '\t') {
                token.push_back(s[i++]);
            }
        }
        out.push_back(std::move(token));
    }
    return out;
}

// The first word and the rest of the line.
std::pair<std::string_view, std::string_view> splitWord(std::string_view s) {
    // Expects s without leading blanks, since one would give an empty first word. Blanks between
    // the word and the rest are dropped; those inside the rest stay.
    std::size_t end = s.find_first_of(" \t");
    if (end == std::string_view::npos) {
        return {s, {}};
    }
    return {s.substr(0, end), trimmed(s.substr(end))};
}

bool isInteger(std::string_view s) {
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        s.remove_prefix(1);
    }
    if (s.empty() || s.size() > 10) {
        return false;
    }
    for (char c : s) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// "<<TAG" with a tag of letters, digits and "_" starts a payload of several lines.
bool isHeredocStart(std::string_view payload) {
    // A bare "<<" has no tag and counts as ordinary payload text, as does "<<A B", whose blank is
    // not a tag character.
    if (payload.size() < 3 || payload.substr(0, 2) != "<<") {
        return false;
    }
    for (char c : payload.substr(2)) {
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

// Callers run this before indexing the arguments; its minimum is what makes a[0] valid in the
// checks that follow.
void requireCount(const std::vector<std::string> &args, std::size_t min, std::size_t max, const char *usage) {
    if (args.size() < min || args.size() > max) {
        throw LineError{std::string("usage: ") + usage};
    }
}

Expectation expectation(std::string_view rest) {
    auto args = tokens(rest);
    if (args.empty()) {
        throw LineError{"expect what? (answer, sent, not-sent, sent-times, log, opened, alert, proxy-dialog, "
                        "event, panel, text, delivered)"};
    }
    static const std::map<std::string, Expectation::Kind, std::less<>> kinds = {
        {"answer", Expectation::Kind::answer},       {"sent", Expectation::Kind::sent},
        {"not-sent", Expectation::Kind::notSent},    {"sent-times", Expectation::Kind::sentTimes},
        {"log", Expectation::Kind::log},             {"opened", Expectation::Kind::opened},
        {"alert", Expectation::Kind::alert},         {"proxy-dialog", Expectation::Kind::proxyDialog},
        {"event", Expectation::Kind::event},         {"panel", Expectation::Kind::panel},
        {"text", Expectation::Kind::text},           {"delivered", Expectation::Kind::delivered},
    };
    auto kind = kinds.find(args[0]);
    if (kind == kinds.end()) {
        throw LineError{"unknown expectation '" + args[0] + "'"};
    }
    Expectation e;
    e.kind = kind->second;
    std::vector<std::string> a(args.begin() + 1, args.end());
    switch (e.kind) {
    case Expectation::Kind::answer: requireCount(a, 1, 1, "expect answer TEXT"); break;
    case Expectation::Kind::sent: requireCount(a, 2, 3, "expect sent RECEIVER MESSAGE [PAYLOAD]"); break;
    case Expectation::Kind::notSent: requireCount(a, 2, 2, "expect not-sent RECEIVER MESSAGE"); break;
    case Expectation::Kind::sentTimes:
        requireCount(a, 3, 3, "expect sent-times N RECEIVER MESSAGE");
        // isInteger lets a sign through, so a leading minus is refused separately. It also rejects
        // the empty string first, which makes a[0][0] valid here.
        if (!isInteger(a[0]) || a[0][0] == '-') {
            throw LineError{"'" + a[0] + "' is not a count"};
        }
        e.number = std::stoi(a[0]);
        // Removing the count leaves receiver and message in the same places as for sent and
        // not-sent: "sent-times 2 Core ping" ends as number 2 with the arguments "Core" and
        // "ping".
        a.erase(a.begin());
        break;
    case Expectation::Kind::log:
        requireCount(a, 2, 2, "expect log LEVEL|* TEXT");
        if (a[0] != "*" && !isInteger(a[0])) {
            throw LineError{"'" + a[0] + "' is not a log level"};
        }
        // "*" becomes -1, the number that stands for any level, so a level written as -1 means the
        // same.
        e.number = a[0] == "*" ? -1 : std::stoi(a[0]);
        a.erase(a.begin());
        break;
    case Expectation::Kind::opened: requireCount(a, 1, 1, "expect opened ADDRESS"); break;
    case Expectation::Kind::alert: requireCount(a, 1, 1, "expect alert VISIBILITY"); break;
    case Expectation::Kind::proxyDialog: requireCount(a, 0, 0, "expect proxy-dialog"); break;
    case Expectation::Kind::event:
        requireCount(a, 1, 20, "expect event CODE [NAME=VALUE...]");
        for (std::size_t i = 1; i < a.size(); ++i) {
            if (a[i].find('=') == std::string::npos) {
                throw LineError{"event parameter '" + a[i] + "' is not NAME=VALUE"};
            }
        }
        break;
    case Expectation::Kind::panel:
        requireCount(a, 1, 1, "expect panel visible|hidden|not-loaded");
        if (a[0] != "visible" && a[0] != "hidden" && a[0] != "not-loaded") {
            throw LineError{"panel is visible, hidden or not-loaded, not '" + a[0] + "'"};
        }
        break;
    case Expectation::Kind::text: requireCount(a, 2, 2, "expect text ID TEXT"); break;
    case Expectation::Kind::delivered:
        requireCount(a, 1, 1, "expect delivered yes|no");
        if (a[0] != "yes" && a[0] != "no") {
            throw LineError{"delivered is yes or no, not '" + a[0] + "'"};
        }
        break;
    }
    for (const auto &s : a) {
        e.arguments.push_back(toUtf16(s));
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
    if (args[0] == "jump-code" && !isInteger(args[1])) {
        throw LineError{"jump-code takes a number, not '" + args[1] + "'"};
    }
    // Emptiness is refused for these three, and the number check above already covers jump-code.
    // The other settings accept an empty value written as "".
    if ((args[0] == "locale" || args[0] == "applet-dir" || args[0] == "local-config") && args[1].empty()) {
        throw LineError{args[0] + " cannot be empty"};
    }
    step.kind = Step::Kind::set;
    step.name = toUtf16(args[0]);
    step.argument = toUtf16(args[1]);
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

class Reader {
public:
    Reader(std::string_view text, std::string file) : text_(text), file_(std::move(file)) {}

    std::optional<Session> read(std::vector<std::string> &errors) {
        Session session;
        session.file = file_;
        while (nextLine()) {
            try {
                // Reading goes on after a bad line to collect further mistakes. A failed step is
                // not added, so expectations below it go to an earlier step or are reported as
                // coming before any; one mistake can thus bring on a second message.
                command(session);
            } catch (const LineError &e) {
                errors.push_back(file_ + ":" + std::to_string(lineNumber_) + ": " + e.what);
            }
        }
        // An empty session is reported only when nothing else went wrong, since failed lines leave
        // no steps either. The caller's list itself is tested, so it has to come in empty: an
        // error already in it makes this read fail.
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
    // An index rather than a pointer, because the steps vector reallocates as it grows.
    std::size_t lastActionIndex_ = 0;
    bool haveAction_ = false;

    // A newline at the end of the text gives no extra empty line: after "a\n" the remaining view
    // is empty and the next call returns false.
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
            // The closing line is compared trimmed and may be indented. Body lines keep their
            // blanks and lose only one trailing carriage return.
            if (trimmed(line_) == tag) {
                return body;
            }
            std::string_view l = line_;
            if (!l.empty() && l.back() == '\r') {
                l.remove_suffix(1);
            }
            // The flag marks the first line, because an empty body would not: the lines "" and "x"
            // give "\nx", so a leading empty line survives. No newline follows the last line.
            body += (first ? "" : "\n") + std::string(l);
            first = false;
        }
        // The search for the tag has used up the text, so the number is set back to make the error
        // point at the opening line. No line is read after this.
        lineNumber_ = start;
        throw LineError{"no line '" + tag + "' ends the payload that starts here"};
    }

    void command(Session &session) {
        std::string_view content = trimmed(line_);
        if (content.empty() || content.front() == '#') {
            return;
        }
        auto [word, rest] = splitWord(content);
        if (word == "expect") {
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
            return;
        }
        Step step;
        step.line = lineNumber_;
        step.source = std::string(content);
        if (word == "set") {
            setting(step, rest);
        } else if (word == "initialize" || word == "learn-more") {
            if (!rest.empty()) {
                throw LineError{std::string(word) + " takes no arguments"};
            }
            step.kind = word == "initialize" ? Step::Kind::initialize : Step::Kind::learnMore;
        } else if (word == "message") {
            // The payload is the raw rest of the line and does not go through tokens, so quotes,
            // backslashes and inner runs of blanks arrive as typed.
            auto [name, payload] = splitWord(rest);
            if (name.empty()) {
                throw LineError{"usage: message NAME PAYLOAD... or message NAME <<END"};
            }
            step.kind = Step::Kind::message;
            step.name = toUtf16(name);
            if (isHeredocStart(payload)) {
                // heredoc moves line_ on to the closing tag. The payload view stays valid because
                // it points into the session text, and step.line was taken before, so it names the
                // opening line.
                step.payload = toUtf16(heredoc(std::string(payload.substr(2))));
            } else {
                step.payload = toUtf16(payload);
            }
        } else if (word == "context") {
            context(step, rest);
        } else if (word == "search") {
            step.kind = Step::Kind::search;
            step.argument = toUtf16(rest);
        } else if (word == "ui") {
            auto args = tokens(rest);
            requireCount(args, 1, 1, "ui ACTION");
            step.kind = Step::Kind::uiAction;
            step.name = toUtf16(args[0]);
        } else if (word == "ui-log") {
            step.kind = Step::Kind::uiLog;
            step.argument = toUtf16(rest);
        } else if (word == "finalize") {
            step.kind = Step::Kind::finalize;
            step.argument = rest.empty() ? u"pellview-host is unloading the applet" : toUtf16(rest);
        } else {
            throw LineError{"unknown command '" + std::string(word) +
                            "' (known: set, initialize, message, context, search, learn-more, ui, ui-log, "
                            "finalize, expect)"};
        }
        session.steps.push_back(std::move(step));
        // A set line is a step but never the target of an expectation: with message, set, expect
        // in that order, the expectation goes to the message.
        if (session.steps.back().kind != Step::Kind::set) {
            haveAction_ = true;
            lastActionIndex_ = session.steps.size() - 1;
        }
    }
};

} // namespace

std::optional<Session> SessionReader::read(std::string_view text, const std::string &file,
                                           std::vector<std::string> &errors) {
    // A UTF-8 byte order mark would otherwise become part of the first word and make that command
    // unknown.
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
    std::string name = pathToUtf8(file);
    const auto content = readFileBytes(file);
    if (!content) {
        errors.push_back(name + ": cannot be read");
        return std::nullopt;
    }
    auto session = read(*content, name, errors);
    if (session) {
        // Replaces the full path that read stored as the name; file keeps that path for error
        // locations. A session read from text alone has an empty baseDirectory.
        session->name = pathToUtf8(file.filename());
        session->baseDirectory = pathToUtf8(file.parent_path());
    }
    return session;
}

} // namespace pellar::host
