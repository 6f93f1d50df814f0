// One line of a session's story as the trace writers render it. Texts are UTF-8: the
// trace exists to be printed. A lone surrogate of the applet's UTF-16 is kept in its
// three-byte form (see TraceText.h), so that nothing the applet wrote is lost.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace pellar::host {

struct TraceEvent {
    enum class Kind {
        sessionStart,       // text: session name; detail: library path; location: applet folder
        stepStart,          // step: its index from 1; text: the step as written; location
        inbound,            // host to applet: sender, receiver, name, payload
        inboundAnswer,      // text: the applet's answer
        outbound,           // applet to a peer: sender, receiver, name, payload; detail: a remark
        scripted,           // sender: the peer; name: the message; text: the peer's own answer,
                            // which the session's replaces; detail: "freed", "static" or "null";
                            // location: where the session scripted the answer
        outboundAnswer,     // sender: the peer; receiver: the applet; text: the answer (null:
                            // the answer is a null pointer; scripted: the session gave it)
        log,                // level; sender: module; name: component; text
        note,               // sender: the peer; text: what it did or shows
        setting,            // name: the setting (or "answer", "answer-once"); text: its value
        warning,            // text: something the host could not do as asked
        fault,              // text: the applet broke the host contract
        error,              // text: the host's own files or settings are wrong
        expectationMet,     // text: the expectation as written; location
        expectationFailed,  // text: the expectation as written; detail: what was seen; location
        sessionEnd,         // passed; text: the outcome; counts
    };
    Kind kind = Kind::note;
    int step = 0;         // stepStart: the step's index from 1
    int level = 0;        // log: the level the applet gave the line
    bool passed = false;  // sessionEnd: whether the session passed
    std::string sender;
    std::string receiver;
    std::string name;
    std::string payload;
    std::string text;
    std::string detail;
    std::string location;
    bool null = false;
    bool scripted = false;
    std::vector<std::pair<std::string, int>> counts;  // sessionEnd: steps, messages, ...
};

}  // namespace pellar::host
