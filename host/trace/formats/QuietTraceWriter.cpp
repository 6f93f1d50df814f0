/*
 * Prints failed expectations, warnings, faults, errors and the closing text of the session, and
 * drops every other kind of event in the default branch.
 */
#include "trace/formats/QuietTraceWriter.h"

#include "trace/formats/TextTraceWriter.h"

namespace pellar::host {

void QuietTraceWriter::write(const TraceEvent &e) {
    using Kind = TraceEvent::Kind;
    switch (e.kind) {
        case Kind::expectationFailed:
            // What was seen goes through visible, so line breaks in it cannot spread the record
            // over further lines; an empty detail gets a placeholder.
            out << e.location << ": expectation not met: " << e.text
                << "\n    seen: " << (e.detail.empty() ? "(nothing to tell)" : TextTraceWriter::visible(e.detail))
                << '\n';
            break;
        case Kind::warning:
            out << "warning: " << TextTraceWriter::visible(e.text) << '\n';
            break;
        case Kind::fault:
            out << "fault: " << TextTraceWriter::visible(e.text) << '\n';
            break;
        case Kind::error:
            out << "error: " << TextTraceWriter::visible(e.text) << '\n';
            break;
        case Kind::sessionEnd:
            out << e.text << '\n';
            break;
        default:
            break;
    }
    out.flush();
}

}  // namespace pellar::host
