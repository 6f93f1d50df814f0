// --format html: the session as one self-contained page (see page/SessionPage). The
// page is written when the session ends, or when the writer goes, so that a run cut
// short still leaves what it did.
#pragma once

#include <ostream>
#include <vector>

#include "trace/TraceWriter.h"

namespace pellar::host {

class HtmlTraceWriter : public TraceWriter {
public:
    explicit HtmlTraceWriter(std::ostream &stream) : out(stream) {}
    ~HtmlTraceWriter() override;
    HtmlTraceWriter(const HtmlTraceWriter &) = delete;
    HtmlTraceWriter &operator=(const HtmlTraceWriter &) = delete;

    void write(const TraceEvent &event) override;

private:
    std::ostream &out;
    std::vector<TraceEvent> events;
    bool written = false;

    void flush();
};

}  // namespace pellar::host
