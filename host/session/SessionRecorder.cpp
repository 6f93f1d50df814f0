/*
 * Writes a copy of a session in which the old expectations are replaced by what a run really did.
 * afterStep turns the observations of a step into "expect" lines and files them under the step's
 * last line; text then walks the original lines, leaves out the old expectations and puts in the
 * recorded ones. The applet's texts are compared with those of the call before, so afterStep has
 * to be called in the order of the run, and text after it.
 */
#include "session/SessionRecorder.h"

#include <set>
#include <system_error>

#include "kit/Utf.h"
#include "session/SessionArguments.h"

namespace pellar::host {
namespace {

// Appends a star; a backslash before it would escape it, so the star takes the
// backslashes before it over.
void appendStar(std::u16string &out) {
    while (!out.empty() && out.back() == u'\\') {
        out.pop_back();
    }
    out += u'*';
}

// Appends literal text to a pattern: stars escaped, line breaks starred.
void appendLiteral(std::u16string &out, std::u16string_view text) {
    for (char16_t c : text) {
        if (c == u'*') {
            // Keeps a star of the text from matching anything else: 2*3 becomes 2\*3.
            out += u"\\*";
        } else if (c == u'\n' || c == u'\r') {
            // An expectation has to fit on one line, so a break cannot be written as it is. "\r\n"
            // gives two stars, which match the same as one.
            appendStar(out);
        } else {
            out.push_back(c);
        }
    }
}

std::string expect(const std::string &what, const std::vector<std::string> &arguments) {
    std::string out = "expect " + what;
    for (const auto &a : arguments) {
        out += " " + SessionArguments::quoted(a);
    }
    return out;
}

}  // namespace

SessionRecorder::SessionRecorder(const Session &session, std::vector<std::u16string> volatileTexts)
    : session_(session) {
    for (auto &v : volatileTexts) {
        // An empty text would be found at every position with length 0, and the loop in pattern
        // would never move on.
        if (!v.empty()) {
            volatile_.push_back(std::move(v));
        }
    }
}

std::string SessionRecorder::pattern(std::u16string_view text) const {
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t nearest = std::u16string_view::npos;
        std::size_t length = 0;
        for (const auto &v : volatile_) {
            std::size_t at = text.find(v, i);
            // The earliest match wins, and the longest of those that start together. With "ab" and
            // "abc" volatile, xabcd becomes x*d; taking "ab" would leave the c behind as literal
            // text. When nothing is found, length may still be set, but the loop ends before it is
            // used.
            if (at < nearest || (at == nearest && v.size() > length)) {
                nearest = at;
                length = v.size();
            }
        }
        appendLiteral(out, text.substr(i, nearest == std::u16string_view::npos ? text.size() - i : nearest - i));
        if (nearest == std::u16string_view::npos) {
            break;
        }
        appendStar(out);
        // Goes on after the whole match, so volatile texts that overlap it are not looked for
        // inside it.
        i = nearest + length;
    }
    return kit::toUtf8(out);
}

void SessionRecorder::afterStep(const Step &step, const Observations &observed, const UiAppletPeer &ui) {
    // Filed under the last line so that the expectations of a step with a text of several lines
    // come below its end tag. A second call for the same step replaces the first.
    recorded_[step.lastLine] = expectations(step, observed, ui);
}

std::vector<std::string> SessionRecorder::expectations(const Step &step, const Observations &o,
                                                       const UiAppletPeer &ui) {
    std::vector<std::string> out;
    auto p = [this](std::u16string_view text) { return pattern(text); };
    if (o.answer) {
        out.push_back(expect("answer", {p(*o.answer)}));
    }
    if (step.kind == Step::Kind::context) {
        out.push_back(expect("delivered", {o.delivered ? "yes" : "no"}));
    }
    // The total is written even when it is 0. Together with the numbered lines below it leaves no
    // room for an extra message.
    out.push_back(expect("sent-times", {std::to_string(o.sent.size()), "*", "*"}));
    for (std::size_t i = 0; i < o.sent.size(); ++i) {
        const HostMessage &m = o.sent[i].message;
        // The position is i + 1, as "sent-at" counts from 1.
        out.push_back(expect("sent-at", {std::to_string(i + 1), p(m.receiver()), p(m.messageName), p(m.payload)}));
    }
    out.push_back(expect("log-times", {std::to_string(o.logs.size()), "*", "*"}));
    for (std::size_t i = 0; i < o.logs.size(); ++i) {
        out.push_back(expect("log-at", {std::to_string(i + 1), std::to_string(o.logs[i].level), p(o.logs[i].text)}));
    }
    for (const auto &address : o.opened) {
        out.push_back(expect("opened", {p(address)}));
    }
    for (const auto &alert : o.alerts) {
        out.push_back(expect("alert", {p(alert)}));
    }
    if (o.proxyDialogs > 0) {
        out.push_back(expect("proxy-dialog", {}));
    }
    for (const auto &event : o.events) {
        std::vector<std::string> arguments{p(event.code)};
        for (const auto &[name, value] : event.params) {
            // Joined before quoting, so that a value with blanks stays one argument.
            arguments.push_back(kit::toUtf8(name) + "=" + p(value));
        }
        out.push_back(expect("event", arguments));
    }
    out.push_back(expect("panel", {kit::toUtf8(ui.panelState())}));
    // The texts only when they changed: the messages recorded above pin down how.
    auto texts = ui.texts();
    // Any difference writes the full list again. An emptied list writes nothing but is still
    // stored, so texts that come back later are recorded.
    if (texts != texts_) {
        for (const auto &[id, text] : texts) {
            out.push_back(expect("text", {kit::toUtf8(id), p(text)}));
        }
        texts_ = std::move(texts);
    }
    return out;
}

std::string SessionRecorder::line(int number, const std::filesystem::path &target) const {
    // number counts from 1. text calls this for numbers up to the size of lines, which keeps the
    // index in range.
    const std::string &written = session_.lines[static_cast<std::size_t>(number) - 1];
    for (const Step &step : session_.steps) {
        // Of all lines, only a "set local-config" with a path is rewritten; "none" is a keyword
        // here and not a file.
        if (step.line != number || step.kind != Step::Kind::set || step.name != u"local-config" ||
            step.argument == u"none") {
            continue;
        }
        // The path was relative to the session's folder; now it is to the record's.
        std::filesystem::path value = kit::pathFromUtf16(step.argument);
        // An absolute path holds from any folder, and without a base folder there is nothing to
        // resolve against, so the line stays as written.
        if (value.is_absolute() || session_.baseDirectory.empty()) {
            break;
        }
        std::error_code ec;
        // Both sides are made absolute first, because the base folder and the target may
        // themselves be relative. With the session in /w/a, the value conf/x and the target
        // /w/b/out, the file is /w/a/conf/x and the new value ../a/conf/x.
        std::filesystem::path file = std::filesystem::absolute(kit::pathFromUtf8(session_.baseDirectory) / value, ec);
        std::filesystem::path folder = std::filesystem::absolute(target, ec).parent_path();
        std::filesystem::path relative = std::filesystem::relative(file, folder, ec);
        // Falls back to the absolute path when no relative one exists, for example between two
        // drives on Windows.
        return "set local-config " +
               SessionArguments::quoted(kit::pathToUtf8(ec || relative.empty() ? file : relative));
    }
    return written;
}

std::string SessionRecorder::text(const std::filesystem::path &target) const {
    // Collects the lines of the session's old expectations, which the recorded ones replace.
    std::set<int> expectationLines;
    for (const Step &step : session_.steps) {
        for (const Expectation &e : step.expectations) {
            expectationLines.insert(e.line);
        }
    }
    std::string out = "# Recorded by pellview-host from " + session_.name +
                      ": the expectations say all the applet did, so that a change of its behaviour fails.\n";
    for (int number = 1; number <= static_cast<int>(session_.lines.size()); ++number) {
        // Comments, blank lines and the inside of longer texts are not in the set and so are
        // copied.
        if (expectationLines.count(number) == 0) {
            out += line(number, target) + "\n";
        }
        // Looked up after the line itself is written, so the expectations follow their step. A
        // line where no step ended has no entry.
        auto recorded = recorded_.find(number);
        if (recorded != recorded_.end()) {
            for (const auto &e : recorded->second) {
                out += e + "\n";
            }
        }
    }
    return out;
}

}  // namespace pellar::host
