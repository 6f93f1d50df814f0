/*
 * Holds the one table of trace formats and the lookups over it; each row carries a pointer to a
 * function that builds its writer on a given stream.
 */
#include "trace/formats/TraceFormats.h"

#include "kit/NamedRows.h"
#include "trace/formats/HtmlTraceWriter.h"
#include "trace/formats/JsonTraceWriter.h"
#include "trace/formats/MermaidTraceWriter.h"
#include "trace/formats/TextTraceWriter.h"

namespace pellar::host {

namespace {

// A text trace is read by people: a payload of megabytes is shortened there.
constexpr std::size_t textPayloadLimit = 4096;

// Each instantiation is a plain function of the same signature, so its address fits the row's make
// pointer. The pack is empty for writers that take only the stream; for text it passes the 4096.
template <typename Writer, auto... limit>
std::unique_ptr<TraceWriter> make(std::ostream &out) {
    return std::make_unique<Writer>(out, limit...);
}

}  // namespace

const std::vector<TraceFormat> &TraceFormats::all() {
    // The text row must stay first, because byDefault returns the front of the table.
    static const std::vector<TraceFormat> formats = {
        {"text", "every exchange with its payload (default)", true, &make<TextTraceWriter, textPayloadLimit>},
        {"mermaid", "a sequence diagram", false, &make<MermaidTraceWriter>},
        {"jsonl", "one JSON object a line, for tools", false, &make<JsonTraceWriter>},
        {"html", "one self-contained page: the steps, their payloads, the panel after each (with -o FILE)", false,
         &make<HtmlTraceWriter>},
    };
    return formats;
}

const TraceFormat *TraceFormats::find(std::string_view name) { return kit::findNamed(all(), name); }

std::string TraceFormats::names() { return kit::namesOf(all()); }

}  // namespace pellar::host
