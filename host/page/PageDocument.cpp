/*
 * Writes the markup that surrounds a page's body, with the style sheet held as one raw string and
 * copied into the head. Neither function keeps state: the caller passes the same stream to begin,
 * writes its body, then calls end, and the order is not checked. Body code and style sheet are
 * tied together by class names alone, so renaming a class on one side leaves its elements unstyled
 * without an error. Some names are composed at run time, such as "l50" for a log line of level 50,
 * so a text search for them finds the style rule only.
 */
#include "page/PageDocument.h"

#include "page/HtmlText.h"

namespace pellar::host {
namespace {

// One style sheet for the session, comparison and validation pages.
constexpr const char *style = R"(
body { font: 14px/1.4 sans-serif; color: #1d1d1f; margin: 0 auto; max-width: 1280px; padding: 16px; }
h1 { font-size: 20px; margin: 0 0 4px; } h2 { font-size: 16px; margin: 0; } h3 { font-size: 14px; margin: 8px 0 4px; }
header { border-bottom: 2px solid #ccc; padding-bottom: 8px; margin-bottom: 12px; }
.meta { color: #555; font-size: 12px; word-break: break-all; }
.outcome { display: inline-block; padding: 2px 8px; border-radius: 4px; font-weight: bold; }
.passed { background: #dff3e0; color: #145a1c; } .failed { background: #fbe0e0; color: #8a1212; }
.problems { border: 2px solid #c62828; background: #fff4f4; padding: 8px 12px; margin: 12px 0; }
.problems li { margin: 2px 0; }
section.step { border: 1px solid #ccc; border-radius: 6px; margin: 12px 0; padding: 8px 12px; break-inside: avoid; }
section.step.troubled { border-color: #c62828; }
section.step.differs { border-color: #e65100; border-width: 2px; }
.columns { display: flex; gap: 16px; align-items: flex-start; }
.sequence { flex: 1 1 auto; min-width: 0; }
.exchange { border-left: 3px solid #1565c0; margin: 4px 0; padding: 2px 8px; }
.exchange.in { border-color: #6a1b9a; } .exchange.answer { border-color: #2e7d32; }
.arrow { font-family: monospace; white-space: pre-wrap; word-break: break-all; }
.who { font-weight: bold; }
.line { font-family: monospace; font-size: 12px; white-space: pre-wrap; word-break: break-all; margin: 1px 0; }
.level { display: inline-block; min-width: 2.5em; text-align: center; border-radius: 3px; background: #eceff1; }
.level.l50 { background: #ffe0b2; } .level.l10 { background: #f5f5f5; color: #777; }
.note { color: #37474f; }
.warning { color: #8a4b00; font-weight: bold; } .fault, .error { color: #b71c1c; font-weight: bold; }
.met { color: #1b5e20; } .unmet { color: #b71c1c; font-weight: bold; }
.seen { color: #555; font-weight: normal; }
details { margin: 2px 0 2px 16px; } summary { cursor: pointer; color: #1565c0; font-size: 12px; }
pre { background: #f7f7f9; border: 1px solid #e0e0e0; padding: 6px; margin: 2px 0; font-size: 12px;
      white-space: pre-wrap; word-break: break-all; }
.panel-box { flex: 0 0 300px; }
.panel-caption { font-size: 11px; color: #666; margin: 2px 0 4px; }
.panel { border: 1px solid #888; border-radius: 4px; background: #fff; position: relative; min-height: 120px;
         font-size: 12px; overflow: hidden; }
.panel.hidden { background: repeating-linear-gradient(45deg, #f3f3f3, #f3f3f3 8px, #e9e9e9 8px, #e9e9e9 16px); }
.panel.hidden .panel-body { opacity: 0.45; }
.panel-tab { background: #263238; color: #fff; padding: 3px 8px; font-weight: bold; }
.panel-state { float: right; font-weight: normal; font-size: 11px; }
.panel-body { padding: 8px; }
.panel-heading { font-size: 15px; font-weight: bold; margin-bottom: 4px; }
.panel-search { display: flex; gap: 4px; margin: 8px 0; }
.panel-input { flex: 1; border: 1px solid #999; border-radius: 3px; padding: 2px 6px; color: #777; }
.panel-button { border: 1px solid #1565c0; background: #1565c0; color: #fff; border-radius: 3px; padding: 2px 8px; }
.panel-link { color: #1565c0; text-decoration: underline; font-weight: bold; }
.panel-empty { color: #777; font-style: italic; padding: 24px 8px; text-align: center; }
.plain { outline: 2px dashed #c62828; }
.dialog { border: 2px solid #37474f; background: #fffde7; margin: 6px; padding: 6px; border-radius: 4px; }
.dialog-title { font-weight: bold; }
.dialog-buttons { text-align: right; margin-top: 4px; }
.opened { font-size: 11px; word-break: break-all; margin-top: 4px; }
.side { flex: 1 1 50%; min-width: 0; } .side .panel-box { flex-basis: 220px; }
.diff { font-family: monospace; font-size: 12px; white-space: pre-wrap; word-break: break-all; margin: 0; }
.diff .minus { background: #ffebee; } .diff .plus { background: #e8f5e9; }
.changed { background: #fff3e0; outline: 2px solid #e65100; margin: 2px 0; }
table { border-collapse: collapse; width: 100%; } td, th { border: 1px solid #ddd; padding: 4px 6px; text-align: left;
  vertical-align: top; }
tr.fail td { background: #fff4f4; } .verdict { font-weight: bold; }
@media print { body { max-width: none; } section.step { page-break-inside: avoid; } summary { color: #000; } }
)";

}  // namespace

// The title is escaped here; a caller that escaped it first would turn "&" into "&amp;amp;" and
// readers would see "&amp;". The style string goes in as it is, because a browser takes the
// content of a style element as raw text and does not turn references back into characters; for
// the same reason it must not contain a closing style tag. The page declares UTF-8, so the body
// that the caller adds must be UTF-8 too. On return the body element is open and the stream has
// been neither flushed nor tested.
void PageDocument::begin(std::ostream &out, const std::string &title) {
    out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n"
        << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"/>\n"
        << "<title>" << HtmlText::escape(title) << "</title>\n<style>" << style << "</style>\n</head>\n<body>\n";
}

// Closes just the two elements that begin left open, so the caller must have closed its own by
// then. A failed write shows only in the state of the stream, which the caller holds and can test
// afterwards.
void PageDocument::end(std::ostream &out) { out << "</body>\n</html>\n"; }

}  // namespace pellar::host
