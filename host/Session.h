// A session: what the host does to the applet, step by step, what the peers are set
// to answer, and what the session expects to see. Sessions are read from session files
// (SessionReader) or are the built-in default session.
#pragma once

#include <string>
#include <vector>

namespace pellar::host {

struct Expectation {
    enum class Kind {
        answer,     // the answer of the step's call
        sent,       // the applet sent a message (optionally with a matching payload)
        notSent,    // the applet did not send such a message
        sentTimes,  // the applet sent such a message exactly N times
        log,        // the applet wrote a log line
        opened,     // the container opened an address
        alert,      // the container showed an alert
        proxyDialog,// the container showed the proxy dialog
        event,      // the analytics extension received an event
        panel,      // what the UI applet's panel is after the step
        text,       // a text the UI applet's panel shows after the step
        delivered,  // whether the command center delivered the user context
    };
    Kind kind = Kind::answer;
    std::vector<std::u16string> arguments;
    int number = 0;     // sentTimes: N; log: the level, -1 for any
    std::string source; // the line as written, for reports
    int line = 0;
};

struct Step {
    enum class Kind {
        initialize, // initialize with the launch arguments of the settings
        message,    // an inbound message: name and payload
        context,    // a user context, through the command center or directly
        search,     // the UI applet's search action
        learnMore,  // the UI applet's learn-more action
        uiAction,   // another action of the UI applet
        uiLog,      // the UI applet's log text
        finalize,   // finalize with a text
        set,        // a peer or launch setting from here on
    };
    enum class Context { enabled, disabled, absent };

    Kind kind = Kind::message;
    int line = 0;
    std::string source;       // the line as written, for the trace
    std::u16string name;      // message: name; set: setting name; uiAction: the action
    std::u16string payload;   // message: payload
    std::u16string argument;  // search: text; uiLog: text; finalize: text; set: value
    Context context = Context::enabled;
    bool direct = false;      // context: sent as "UserContextData" instead of the broadcast
    std::vector<Expectation> expectations;
};

struct Session {
    std::string name;  // the file name, or "default session"
    std::string file;  // as given, for locations in messages
    std::string baseDirectory; // where relative paths of settings are taken from
    std::vector<Step> steps;
};

} // namespace pellar::host
