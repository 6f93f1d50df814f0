#include "compare/ComparePage.h"

#include <algorithm>

#include "page/HtmlText.h"
#include "page/PageDocument.h"
#include "page/SessionPage.h"

namespace pellar::host {
namespace {

std::string esc(const std::string &text) { return HtmlText::escape(text); }

std::string diffHtml(const std::vector<std::string> &lines) {
    std::string out =
        R"(<details data-diff=""><summary>the differing lines, as a line diff</summary><pre class="diff">)";
    for (const std::string &line : lines) {
        const char *kind = line.rfind("- ", 0) == 0 ? "minus" : (line.rfind("+ ", 0) == 0 ? "plus" : "same");
        out += "<span class=\"" + std::string(kind) + "\">" + esc(line) + "</span>\n";
    }
    return out + "</pre></details>";
}

std::string side(const std::vector<SessionPage::Block> &blocks, std::size_t i) {
    return "<div class=\"side\">" +
           (i < blocks.size() ? blocks[i].html : std::string("<div class=\"meta\">(no such step in this run)</div>")) +
           "</div>";
}

}  // namespace

bool ComparePage::write(const std::string &session, const Run &first, const Run &second, std::ostream &out) {
    auto left = SessionPage::blocks(*first.events, "first");
    auto right = SessionPage::blocks(*second.events, "second");
    const std::size_t count = std::max({left.size(), right.size(), first.blocks->size(), second.blocks->size()});
    static const StepTraceCollector::Block missing{"(no such step in this run)", {}};
    std::string body;
    std::string differing;
    for (std::size_t i = 0; i < count; ++i) {
        const auto &a = i < first.blocks->size() ? (*first.blocks)[i] : missing;
        const auto &b = i < second.blocks->size() ? (*second.blocks)[i] : missing;
        const bool differs = a.title != b.title || a.lines != b.lines;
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
    const bool equal = differing.empty();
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
