// One line of a session's story as the trace writers render it. Texts are UTF-8: the
// trace exists to be printed.
#pragma once

#include <string>

namespace pellar::host {

struct TraceEvent {
    enum class Kind {
        sessionStart,  // text: session name; detail: library path; location: applet folder
        stepStart,     // number: step index from 1; text: the step as written; location
        inbound,       // host to applet: sender, receiver, name, payload
        inboundAnswer, // text: the applet's answer
        outbound,      // applet to a peer: sender, receiver, name, payload
        outboundAnswer,// sender: the peer; receiver: the applet; text: the peer's answer
        log,           // number: level; sender: module/component; text
        note,          // sender: the peer; text: what it did or shows
        setting,       // text: a setting the session changed, as written
        warning,       // text: something the host could not do as asked
        fault,         // text: the applet broke the host contract
        error,         // text: the host's own files or settings are wrong
        expectationMet,   // text: the expectation as written; location
        expectationFailed,// text: the expectation as written; detail: what was seen; location
        sessionEnd,    // number: 0 when the session passed; text: the outcome
    };
    Kind kind = Kind::note;
    int number = 0;
    std::string sender;
    std::string receiver;
    std::string name;
    std::string payload;
    std::string text;
    std::string detail;
    std::string location;
};

} // namespace pellar::host
