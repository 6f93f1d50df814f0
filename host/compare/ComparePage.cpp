/*
 * Writes one HTML page that sets two runs of a session next to each other, block by block. Each
 * run comes in two forms: its events, which markChanged flags and SessionPage renders, and its
 * text trace cut into blocks, whose titles and lines decide whether a block differs. The forms are
 * matched by position, so groupsOf has to cut the events where StepTraceCollector cuts the text.
 * The body is built in memory first, because the list of differing steps stands above it.
 */
#include "compare/ComparePage.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "page/HtmlText.h"
#include "page/PageDocument.h"
#include "page/SessionPage.h"
#include "trace/formats/TextTraceWriter.h"

namespace pellar::host {
namespace {

std::string esc(const std::string &text) { return HtmlText::escape(text); }

std::string diffHtml(const std::vector<std::string> &lines) {
    std::string out =
        R"(<details data-diff=""><summary>the differing lines, as a line diff</summary><pre class="diff">)";
    for (const std::string &line : lines) {
        // Looks only at the two-character prefix that TraceComparison::diff puts before a line: "-
        // a" is a minus line, while a common line "  - a" begins with blanks and stays "same".
        const char *kind = line.rfind("- ", 0) == 0 ? "minus" : (line.rfind("+ ", 0) == 0 ? "plus" : "same");
        out += "<span class=\"" + std::string(kind) + "\">" + esc(line) + "</span>\n";
    }
    return out + "</pre></details>";
}

// Each event as the text trace writes it, grouped as the comparison cuts a trace: before
// the first step, one group per step, the outcome. Each entry: the event's index, its text.
using Group = std::vector<std::pair<std::size_t, std::string>>;
std::vector<Group> groupsOf(const std::vector<TraceEvent> &events) {
    // One group exists from the start, so events before the first step have a place to go and
    // groups.back() is valid.
    std::vector<Group> groups(1);
    std::ostringstream text;
    TextTraceWriter writer(text);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const TraceEvent &e = events[i];
        // Both kinds open a group, but only the session's end is also stored in it; a step's start
        // is skipped below.
        if (e.kind == TraceEvent::Kind::stepStart || e.kind == TraceEvent::Kind::sessionEnd) {
            groups.emplace_back();
        }
        if (e.kind == TraceEvent::Kind::sessionStart || e.kind == TraceEvent::Kind::stepStart) {
            continue;  // the block's title: compared as such
        }
        // One writer serves the whole trace, so an event's text is what the stream grew by: with
        // 120 characters before and 150 after, it is the last 30.
        const auto before = text.str().size();
        writer.write(e);
        groups.back().emplace_back(i, text.str().substr(before));
    }
    return groups;
}

// Flags, per event of each run, the events outside a longest common subsequence of the
// two runs' groups: what one run did and the other did not.
void markChanged(const std::vector<TraceEvent> &first, const std::vector<TraceEvent> &second,
                 std::vector<bool> &firstChanged, std::vector<bool> &secondChanged) {
    const auto a = groupsOf(first);
    const auto b = groupsOf(second);
    // Sized by events, not by group entries, as the stored indexes point into the full event list.
    // Session and step starts are in no group and keep false.
    firstChanged.assign(first.size(), false);
    secondChanged.assign(second.size(), false);
    // Groups are paired by position alone. If the runs have two and three steps, group 3 sets the
    // outcome of one against the third step of the other.
    for (std::size_t g = 0; g < std::max(a.size(), b.size()); ++g) {
        // A named empty group lets x and y be references in either case, without copying a group.
        static const Group none;
        const Group &x = g < a.size() ? a[g] : none;
        const Group &y = g < b.size() ? b[g] : none;
        // common[i][j] is the length of the longest common subsequence of x from i and y from j.
        // The extra row and column stay zero for the ends, and filling from the back means the
        // cells needed are ready.
        std::vector<std::vector<int>> common(x.size() + 1, std::vector<int>(y.size() + 1, 0));
        for (std::size_t i = x.size(); i-- > 0;) {
            for (std::size_t j = y.size(); j-- > 0;) {
                common[i][j] = x[i].second == y[j].second ? common[i + 1][j + 1] + 1
                                                          : std::max(common[i + 1][j], common[i][j + 1]);
            }
        }
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < x.size() || j < y.size()) {
            // Equal texts are passed over on both sides; otherwise the entry whose loss keeps the
            // longer common rest is flagged, the first run's on a tie. For A, B against B, C: A is
            // flagged in the first run, B matches, and C is flagged in the second.
            if (i < x.size() && j < y.size() && x[i].second == y[j].second) {
                ++i;
                ++j;
            } else if (j == y.size() || (i < x.size() && common[i + 1][j] >= common[i][j + 1])) {
                firstChanged[x[i++].first] = true;
            } else {
                secondChanged[y[j++].first] = true;
            }
        }
    }
}

// The placeholder keeps the column filled, so the other run's block stays on its own side.
std::string side(const std::vector<SessionPage::Block> &blocks, std::size_t i) {
    return "<div class=\"side\">" +
           (i < blocks.size() ? blocks[i].html : std::string("<div class=\"meta\">(no such step in this run)</div>")) +
           "</div>";
}

}  // namespace

// The pointers in both runs must be set, and a run's blocks must come from the same events. The
// result tells only whether the traces are equal; whether the runs passed is left to the caller.
bool ComparePage::write(const std::string &session, const Run &first, const Run &second, std::ostream &out) {
    std::vector<bool> firstChanged;
    std::vector<bool> secondChanged;
    // Has to come before the rendering, which takes the flags.
    markChanged(*first.events, *second.events, firstChanged, secondChanged);
    auto left = SessionPage::blocks(*first.events, "first", &firstChanged);
    auto right = SessionPage::blocks(*second.events, "second", &secondChanged);
    const std::size_t count = std::max({left.size(), right.size(), first.blocks->size(), second.blocks->size()});
    // Its title differs from a step's title, so a step that only one run has counts as differing.
    static const StepTraceCollector::Block missing{"(no such step in this run)", {}};
    std::string body;
    std::string differing;
    for (std::size_t i = 0; i < count; ++i) {
        const auto &a = i < first.blocks->size() ? (*first.blocks)[i] : missing;
        const auto &b = i < second.blocks->size() ? (*second.blocks)[i] : missing;
        const bool differs = a.title != b.title || a.lines != b.lines;
        // The heading prefers the rendered title, the first run's before the second's; the
        // comparison above used the text trace's titles.
        const std::string title = i < left.size() ? left[i].title : (i < right.size() ? right[i].title : a.title);
        const std::string id = "block-" + std::to_string(i);
        if (differs) {
            differing += "<li><a href=\"#" + id + "\">" + esc(title) + "</a></li>";
        }
        body += "<section class=\"step" + std::string(differs ? " differs" : "") + "\" id=\"" + id +
                "\" data-compare=\"" + (differs ? "differs" : "same") + "\"><h2>" + esc(title) +
                (differs ? " <span class=\"unmet\">differs</span>" : " <span class=\"met\">same</span>") + "</h2>" +
                (differs ? diffHtml(TraceComparison::diff(a.lines, b.lines)) : "") + "<div class=\"columns\">" +
                side(left, i) + side(right, i) + "</div></section>\n";
    }
    // Each differing block added a list entry, so an empty list means equal traces.
    const bool equal = differing.empty();
    // Two runs that failed alike are shown as failed even though their traces are equal.
    const bool bothFailed = !SessionPage::passed(*first.events) && !SessionPage::passed(*second.events);
    PageDocument::begin(out, session + " on two libraries - pellview-host");
    out << "<header><h1 data-session=\"\">" << esc(session)
        << " on two libraries</h1><div class=\"meta\">left: " << esc(first.library)
        << "<br/>right: " << esc(second.library) << "</div><div><span class=\"outcome "
        << (equal && !bothFailed ? "passed" : "failed") << R"(" data-outcome="">)"
        << (equal ? "the traces are equal" : "the traces differ")
        << (bothFailed ? ", and both runs failed the session" : "") << "</span></div></header>\n";
    if (!equal) {
        out << R"(<div class="problems" data-problems=""><b>Steps whose traces differ</b><ul>)" << differing
            << "</ul></div>\n";
    }
    out << body;
    PageDocument::end(out);
    return equal;
}

}  // namespace pellar::host
