/*
 * Gathers events and renders them as a page once, at the session's end or on destruction, so the
 * stream must outlive the writer.
 */
#include "trace/formats/HtmlTraceWriter.h"

#include "page/SessionPage.h"

namespace pellar::host {

HtmlTraceWriter::~HtmlTraceWriter() { flush(); }

void HtmlTraceWriter::write(const TraceEvent &event) {
    events.push_back(event);
    if (event.kind == TraceEvent::Kind::sessionEnd) {
        flush();
    }
}

void HtmlTraceWriter::flush() {
    if (written) {
        return;
    }
    // Set first, so the destructor does not write a second page.
    written = true;
    SessionPage::write(events, out);
    out.flush();
}

}  // namespace pellar::host
