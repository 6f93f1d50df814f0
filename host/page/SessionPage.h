// One run of a session as HTML: its header, the problems a reader should see first, and
// the steps in order, each with its exchanges, payloads, log lines and expectations as
// a sequence, beside the panel as the UI applet was told to draw it after the step.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "trace/TraceEvent.h"

namespace pellar::host {

class SessionPage {
public:
    // A part of the run: what comes before the first step, one step, or the outcome (as
    // the comparison of two runs cuts a trace).
    struct Block {
        std::string title;
        std::string id;                     // the block's anchor in the page
        std::string html;                   // the sequence and the panel after the block
        std::vector<std::string> problems;  // warnings, faults, errors, unmet expectations
        bool empty = true;                  // nothing happened in it
    };

    // The blocks of a run; anchor prefixes the blocks' ids ("a" gives "a-step-2").
    // changed, when given, holds a flag per event: the events flagged are marked as
    // differing from another run.
    static std::vector<Block> blocks(const std::vector<TraceEvent> &events, const std::string &anchor,
                                     const std::vector<bool> *changed = nullptr);
    // The header: the session, the library, the applet folder and the outcome.
    static std::string header(const std::vector<TraceEvent> &events);
    // Whether the run passed, as its end says; false when it never ended.
    static bool passed(const std::vector<TraceEvent> &events);
    // The whole page of one run.
    static void write(const std::vector<TraceEvent> &events, std::ostream &out);
};

}  // namespace pellar::host
