/*
 * Turns a played session back into text whose expectations describe what was seen. After a step,
 * afterStep has the rows of ExpectationTable write their lines, with pattern at hand for the
 * texts, and files them under the step's last line. text then walks the session's own lines,
 * leaves out the old expectations, lets line adapt relative paths and puts the recorded lines in.
 * The session is held by reference and must outlive the recorder, and text shows only steps
 * recorded before it is called.
 */
#include "record/SessionRecorder.h"

#include <set>
#include <system_error>

#include "kit/Utf.h"
#include "session/ExpectationTable.h"
#include "session/SessionArguments.h"
#include "session/SettingTable.h"

namespace pellar::host {
namespace {

// Appends a star; a backslash before it would escape it, so the star takes the
// backslashes before it over.
void appendStar(std::u16string &out) {
    // A text ending in a backslash, such as C:\tmp\, becomes C:\tmp* here; the star still matches
    // the backslash it took over, so the pattern keeps matching the text.
    while (!out.empty() && out.back() == u'\\') {
        out.pop_back();
    }
    out += u'*';
}

// Appends literal text to a pattern: stars escaped, line breaks starred.
void appendLiteral(std::u16string &out, std::u16string_view text) {
    for (char16_t c : text) {
        if (c == u'*') {
            out += u"\\*";
        } else if (c == u'\n' || c == u'\r') {
            appendStar(out);
        } else {
            out.push_back(c);
        }
    }
}

}  // namespace

SessionRecorder::SessionRecorder(const Session &source, std::vector<std::u16string> volatiles) : session(source) {
    for (auto &v : volatiles) {
        // An empty text would be found at every position with length 0, and the loop in pattern
        // would never advance.
        if (!v.empty()) {
            volatileTexts.push_back(std::move(v));
        }
    }
}

std::string SessionRecorder::pattern(std::u16string_view text) const {
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t nearest = std::u16string_view::npos;
        std::size_t length = 0;
        for (const auto &v : volatileTexts) {
            std::size_t at = text.find(v, i);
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
        i = nearest + length;
    }
    return kit::toUtf8(out);
}

void SessionRecorder::afterStep(const Step &step, const Observations &observed, const UiAppletPeer &ui) {
    recorded[step.lastLine] = expectations(step, observed, ui);
}

std::vector<std::string> SessionRecorder::expectations(const Step &step, const Observations &o,
                                                       const UiAppletPeer &ui) {
    std::vector<std::string> out;
    ExpectationRecording recording{step, o, ui, [this](std::u16string_view text) { return pattern(text); }, texts, out};
    for (const ExpectationRow &row : ExpectationTable::rows()) {
        if (row.record != nullptr) {
            row.record(recording);
        }
    }
    return out;
}

std::string SessionRecorder::line(int number, const std::filesystem::path &target) const {
    const std::string &written = session.lines[static_cast<std::size_t>(number) - 1];
    for (const Step &step : session.steps) {
        const SettingRow *row =
            step.kind == Step::Kind::set ? SettingTable::find(std::u16string_view(step.name)) : nullptr;
        if (step.line != number || row == nullptr || !row->sessionPath || step.argument == u"none") {
            continue;
        }
        // The path was relative to the session's folder; now it is to the record's.
        std::filesystem::path value = kit::pathFromUtf16(step.argument);
        // An absolute path, or a session without a folder, needs no rewriting, so the line stays
        // as written.
        if (value.is_absolute() || session.baseDirectory.empty()) {
            break;
        }
        std::error_code ec;
        std::filesystem::path file = std::filesystem::absolute(kit::pathFromUtf8(session.baseDirectory) / value, ec);
        std::filesystem::path folder = std::filesystem::absolute(target, ec).parent_path();
        // With the session in /s/in, the value cfg/a.xml and the target /s/out/r.txt, this gives
        // ../in/cfg/a.xml. If no relative path can be found, the absolute one is written.
        std::filesystem::path relative = std::filesystem::relative(file, folder, ec);
        return "set " + std::string(row->name) + " " +
               SessionArguments::quoted(kit::pathToUtf8(ec || relative.empty() ? file : relative));
    }
    return written;
}

std::string SessionRecorder::text(const std::filesystem::path &target) const {
    std::set<int> expectationLines;
    for (const Step &step : session.steps) {
        for (const Expectation &e : step.expectations) {
            expectationLines.insert(e.line);
        }
    }
    std::string out = "# Recorded by pellview-host from " + session.name +
                      ": the expectations say all the applet did, so that a change of its behaviour fails.\n";
    for (int number = 1; number <= static_cast<int>(session.lines.size()); ++number) {
        if (!expectationLines.contains(number)) {
            out += line(number, target) + "\n";
        }
        // Looked up even for a line just left out, in case a step's last line is itself an old
        // expectation.
        auto found = recorded.find(number);
        if (found != recorded.end()) {
            for (const auto &e : found->second) {
                out += e + "\n";
            }
        }
    }
    return out;
}

}  // namespace pellar::host
