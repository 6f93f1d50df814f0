// A session: what the host does to the applet, step by step, what the peers are set
// to answer, and what the session expects to see. Sessions are read from session files
// (SessionReader) or are the built-in default session.
#pragma once

#include <string>
#include <vector>

namespace pellar::host {

struct Expectation {
    enum class Kind {
        answer,       // the answer of the step's call
        sent,         // the applet sent a message (optionally with a matching payload)
        notSent,      // the applet did not send such a message
        sentTimes,    // the applet sent such a message exactly N times
        sentAt,       // the N-th message the applet sent in the step is this one
        log,          // the applet wrote a log line
        logTimes,     // the applet wrote such a log line exactly N times
        logAt,        // the N-th log line of the step is this one
        opened,       // the container opened an address
        alert,        // the container showed an alert
        proxyDialog,  // the container showed the proxy dialog
        event,        // the analytics extension received an event
        panel,        // what the UI applet's panel is after the step
        text,         // a text the UI applet's panel shows after the step
        delivered,    // whether the command center delivered the user context
    };
    Kind kind = Kind::answer;
    std::vector<std::u16string> arguments;
    int number = 0;      // sentTimes, sentAt, logTimes, logAt: N
    int level = -1;      // log, logTimes, logAt: the level, -1 for any
    std::string source;  // the line as written, for reports
    int line = 0;
};

// A scripted answer: from its line on (or for the next such send only), the session
// answers in the peer's place. The peer still acts on the message (the core still loads
// the UI applet, the container still opens the address); only its answer is replaced.
struct AnswerRule {
    enum class Kind {
        text,         // the text, handed over as the memory says
        null,         // a null pointer
        peerDefault,  // the peer's own answer again
    };
    enum class Memory {
        freed,       // the host's allocation, with its free function in the free slot
        staticText,  // static text: the free slot stays null and the host keeps the text
    };
    std::u16string peer;     // pattern on the receiver's applet ID or kind
    std::u16string message;  // pattern on the message name
    Kind kind = Kind::text;
    Memory memory = Memory::freed;
    std::u16string text;
    bool once = false;
    std::string location;  // FILE:LINE of the line that scripted it
};

struct Step {
    enum class Kind {
        initialize,  // initialize with the launch arguments of the settings
        message,     // an inbound message: name and payload
        context,     // a user context, through the command center or directly
        search,      // the UI applet's search action
        learnMore,   // the UI applet's learn-more action
        uiAction,    // another action of the UI applet
        uiLog,       // the UI applet's log text
        finalize,    // finalize with a text
        set,         // a peer or launch setting from here on
        answer,      // a scripted answer from here on
    };
    enum class Context { enabled, disabled, absent };

    Kind kind = Kind::message;
    int line = 0;
    int lastLine = 0;         // the last line of the step (a payload of several lines ends later)
    std::string source;       // the line as written, for the trace
    std::u16string name;      // message: name; set: setting name; uiAction: the action
    std::u16string payload;   // message: payload
    std::u16string argument;  // search: text; uiLog: text; finalize: text; set: value
    Context context = Context::enabled;
    bool direct = false;  // context: sent as "UserContextData" instead of the broadcast
    AnswerRule answer;    // answer: the scripted answer
    std::vector<Expectation> expectations;
};

struct Session {
    std::string name;           // the file name, or "default session"
    std::string file;           // as given, for locations in messages
    std::string baseDirectory;  // where relative paths of settings are taken from
    std::vector<Step> steps;
    std::vector<std::string> lines;  // the session's text as written, line by line
};

}  // namespace pellar::host
