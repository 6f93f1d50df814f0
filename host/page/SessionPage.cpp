/*
 * Turns a trace into one HTML page, or into separate blocks for a caller that arranges them
 * itself. A Builder goes through the events once: a step start closes the block being collected
 * and opens the next, the session end opens a last one, and other events become fragments of the
 * current block. The same events feed a PanelPicture that is drawn when a block closes, so a step
 * shows the panel as it stood at its end. Problems are noted by block, and the page lists them at
 * its top with links.
 */
#include "page/SessionPage.h"

#include "page/HtmlText.h"
#include "page/PageDocument.h"
#include "page/PanelPicture.h"

namespace pellar::host {
namespace {

using Kind = TraceEvent::Kind;

std::string esc(const std::string &text) { return HtmlText::escape(text); }

std::string payloadHtml(const std::string &payload) {
    if (payload.empty()) {
        return "<div class=\"meta\">(empty payload)</div>";
    }
    // Laid out first and escaped after, because prettyXml needs the real angle brackets. The size
    // shown is that of the payload as sent, not of the indented layout.
    return "<details data-payload=\"\"><summary>payload, " + std::to_string(payload.size()) + " bytes</summary><pre>" +
           esc(HtmlText::prettyXml(payload)) + "</pre></details>";
}

// The two names are plain text and escaped here, while what must be ready-made HTML, so callers
// escape whatever they put into it.
std::string arrow(const std::string &from, const std::string &to, const std::string &what) {
    return R"(<div class="arrow"><span class="who">)" + esc(from) + "</span> \u2192 <span class=\"who\">" + esc(to) +
           "</span>: " + what + "</div>";
}

// A text shown whole when short, else in a collapsible element.
std::string answerText(const std::string &text) {
    // The limit counts bytes, not characters: 50 characters of two bytes each make 100 and are
    // already folded away.
    if (text.size() <= 80) {
        return "<code>" + esc(text) + "</code>";
    }
    return "<details data-answer=\"\"><summary>" + std::to_string(text.size()) + " bytes</summary><pre>" +
           esc(HtmlText::prettyXml(text)) + "</pre></details>";
}

// kind is class, attribute and label at once and is not escaped, so it must be a fixed word that
// has a style rule.
std::string problemLine(const char *kind, const std::string &text) {
    return "<div class=\"line " + std::string(kind) + "\" data-problem=\"" + kind + "\">" + kind + ": " + esc(text) +
           "</div>";
}

// The HTML of one event inside its block; a problem is also noted for the page's top.
std::string eventHtml(const TraceEvent &e, std::vector<std::string> &problems) {
    switch (e.kind) {
        case Kind::inbound:
            return R"(<div class="exchange in" data-exchange="in">)" +
                   arrow(e.sender.empty() ? "Host" : e.sender, e.receiver, "<b>" + esc(e.name) + "</b>") +
                   payloadHtml(e.payload) + "</div>";
        case Kind::inboundAnswer:
            return "<div class=\"exchange answer\">" + arrow("applet", "Host", "answers " + answerText(e.text)) +
                   "</div>";
        case Kind::outbound:
            return R"(<div class="exchange" data-exchange="out">)" +
                   arrow(e.sender, e.receiver, "<b>" + esc(e.name) + "</b>") +
                   (e.detail.empty() ? "" : "<div class=\"meta\">" + esc(e.detail) + "</div>") +
                   payloadHtml(e.payload) + "</div>";
        case Kind::scripted:
            return "<div class=\"line note\">the session answers " + esc(e.name) + " in place of " + esc(e.sender) +
                   " (" + esc(e.detail) + ", " + esc(e.location) + "); the peer would have said " + answerText(e.text) +
                   "</div>";
        case Kind::outboundAnswer:
            return R"(<div class="exchange answer" data-exchange="answer">)" +
                   arrow(e.sender, e.receiver,
                         "answers " + (e.null ? std::string("<i>a null pointer</i>") : answerText(e.text)) +
                             (e.scripted ? " <i>(scripted)</i>" : "")) +
                   "</div>";
        case Kind::log:
            return R"(<div class="line" data-log=")" + std::to_string(e.level) + "\"><span class=\"level l" +
                   std::to_string(e.level) + "\">" + std::to_string(e.level) + "</span> " + esc(e.sender) +
                   (e.name.empty() ? "" : " " + esc(e.name)) + ": " + esc(e.text) + "</div>";
        case Kind::note:
            return R"(<div class="line note"><span class="who">)" + esc(e.sender) + "</span> " + esc(e.text) + "</div>";
        case Kind::setting:
            return "<div class=\"line\">set " + esc(e.name) + " " + esc(e.text) + "</div>";
        case Kind::warning:
            // Problems are stored as plain text, since write escapes them when it builds the list.
            problems.push_back("warning: " + e.text);
            return problemLine("warning", e.text);
        case Kind::fault:
            problems.push_back("fault: " + e.text);
            return problemLine("fault", e.text);
        case Kind::error:
            problems.push_back("error: " + e.text);
            return problemLine("error", e.text);
        case Kind::expectationMet:
            return "<div class=\"line met\" data-expectation=\"met\">\u2713 " + esc(e.text) + " <span class=\"meta\">" +
                   esc(e.location) + "</span></div>";
        case Kind::expectationFailed:
            problems.push_back("not met: " + e.text + " (seen: " + e.detail + ")");
            return "<div class=\"line unmet\" data-expectation=\"failed\">\u2717 " + esc(e.text) +
                   " <span class=\"meta\">" + esc(e.location) +
                   "</span><div class=\"seen\">seen instead: " + esc(e.detail) + "</div></div>";
        case Kind::sessionEnd: {
            std::string counts;
            for (const auto &[name, count] : e.counts) {
                // Counts of 2 for a and 0 for b give "2 a, 0 b"; the separator is skipped while
                // the string is still empty.
                counts += (counts.empty() ? "" : ", ") + std::to_string(count) + " " + esc(name);
            }
            return R"(<div class="line"><span class="outcome )" + std::string(e.passed ? "passed" : "failed") + "\">" +
                   esc(e.text) + "</span> " + counts + "</div>";
        }
        case Kind::sessionStart:
        case Kind::stepStart:  // a block's title
            // Builder::see deals with both kinds before it calls here, so neither adds a line.
            return {};
    }
    return {};
}

// Holds the block in progress and the finished ones. The initial values describe a block for
// events before the first step, so there is something to close even when a trace begins with a
// step. Call see for the events in order, then close once, before reading done.
struct Builder {
    std::string anchor;
    // Borrowed, one flag for each event in trace order; null means nothing is marked.
    const std::vector<bool> *changed = nullptr;
    std::size_t index = 0;  // of the event seen next
    PanelPicture panel;
    std::vector<SessionPage::Block> done;
    SessionPage::Block current{"before the first step", {}, {}, {}, true};
    std::string id = "start";
    std::string location;
    std::string sequence;

    void close() {
        const bool troubled = !current.problems.empty();
        // Taken from the collected HTML, before the "(nothing happened)" placeholder is put in its
        // place.
        current.empty = sequence.empty();
        // The anchor keeps ids apart when a page holds the blocks of several traces: "run" and
        // "step-3" give "run-step-3".
        current.id = anchor + "-" + id;
        current.html = "<section class=\"step" + std::string(troubled ? " troubled" : "") + "\" id=\"" + current.id +
                       "\" data-step=\"" + esc(id) + "\"><h2>" + esc(current.title) + "</h2>" +
                       (location.empty() ? "" : "<div class=\"meta\">" + esc(location) + "</div>") +
                       R"(<div class="columns"><div class="sequence">)" +
                       (sequence.empty() ? "<div class=\"meta\">(nothing happened)</div>" : sequence) + "</div>" +
                       panel.html() + "</div></section>\n";
        // current is moved from here, so it must not be read again until start has assigned a new
        // block.
        done.push_back(std::move(current));
        sequence.clear();
        location.clear();
    }
    void start(std::string title, std::string nextId, std::string where) {
        // Has to come first: the finished block still needs the old id and location, which are
        // overwritten below.
        close();
        current = {std::move(title), {}, {}, {}, true};
        id = std::move(nextId);
        location = std::move(where);
    }
    void see(const TraceEvent &e) {
        // A list shorter than the trace leaves the remaining events unmarked.
        const bool marked = changed != nullptr && index < changed->size() && (*changed)[index];
        // Advances before the early returns below, because the flags also count events that draw
        // nothing.
        ++index;
        if (e.kind == Kind::sessionStart) {
            return;
        }
        if (e.kind == Kind::stepStart) {
            start(std::to_string(e.step) + ". " + e.text, "step-" + std::to_string(e.step), e.location);
            return;
        }
        // There is no return here: the end event opens the last block and is then drawn inside it.
        if (e.kind == Kind::sessionEnd) {
            start("the outcome", "outcome", {});
        }
        // One panel serves the whole trace and is not reset between blocks, so a step without an
        // INIT still shows the texts of an earlier one.
        panel.see(e);
        const std::string html = eventHtml(e, current.problems);
        sequence += marked && !html.empty() ? R"(<div class="changed" data-changed="">)" + html + "</div>" : html;
    }
};

}  // namespace

// Events for steps 1 and 2 and a session end give four blocks, with ids ending in "start",
// "step-1", "step-2" and "outcome".
std::vector<SessionPage::Block> SessionPage::blocks(const std::vector<TraceEvent> &events, const std::string &anchor,
                                                    const std::vector<bool> *changed) {
    Builder builder;
    builder.anchor = anchor;
    builder.changed = changed;
    for (const TraceEvent &e : events) {
        builder.see(e);
    }
    // No further start follows the last block, so without this call it would be lost.
    builder.close();
    return builder.done;
}

bool SessionPage::passed(const std::vector<TraceEvent> &events) {
    for (const TraceEvent &e : events) {
        if (e.kind == Kind::sessionEnd) {
            return e.passed;
        }
    }
    // A trace that breaks off before its session end counts as failed.
    return false;
}

std::string SessionPage::header(const std::vector<TraceEvent> &events) {
    std::string out = "<header>";
    for (const TraceEvent &e : events) {
        if (e.kind == Kind::sessionStart) {
            out += "<h1 data-session=\"\">" + esc(e.text) + R"(</h1><div class="meta">library <span data-library="">)" +
                   esc(e.detail) + "</span><br/>applet folder " + esc(e.location) + "</div>";
        }
    }
    // Stands when no session end is found, the same case in which passed returns false.
    std::string outcome = "the session did not end";
    for (const TraceEvent &e : events) {
        if (e.kind == Kind::sessionEnd) {
            outcome = e.text;
        }
    }
    return out + "<div><span class=\"outcome " + (passed(events) ? "passed" : "failed") + R"(" data-outcome="">)" +
           esc(outcome) + "</span></div></header>\n";
}

void SessionPage::write(const std::vector<TraceEvent> &events, std::ostream &out) {
    // Kept as the title when the trace has no session start; plain text, since begin escapes it.
    std::string title = "pellview-host";
    for (const TraceEvent &e : events) {
        if (e.kind == Kind::sessionStart) {
            title = e.text + " - pellview-host";
        }
    }
    PageDocument::begin(out, title);
    out << header(events);
    // All blocks are built before any is written, because the problem list above them needs the
    // problems of each.
    std::vector<Block> parts = blocks(events, "run");
    std::string problems;
    for (const Block &b : parts) {
        for (const std::string &p : b.problems) {
            // The link finds its target because close put the same id on the block's section.
            problems += "<li><a href=\"#" + b.id + "\">" + esc(b.title) + "</a>: " + esc(p) + "</li>";
        }
    }
    if (!problems.empty()) {
        out << R"(<div class="problems" data-problems=""><b>Warnings, faults and unmet expectations</b><ul>)"
            << problems << "</ul></div>\n";
    }
    // The first block is recognised by its address, so b must stay a reference; a copy would never
    // match. A later block without events is still written, with its placeholder.
    for (const Block &b : parts) {
        // A session's settings before its first step show; an empty start does not.
        if (!(b.empty && &b == &parts.front())) {
            out << b.html;
        }
    }
    PageDocument::end(out);
}

}  // namespace pellar::host
