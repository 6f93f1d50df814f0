#pragma once

// One example exchange of the message reference (docs/messages.md), as its block says:
// how the applet is set up, the inbound message, and what the applet must do with it.

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pellar::document {

// A standing answer of a peer during the set-up: "given RECEIVER NAME << TEXT".
struct GivenAnswer {
    std::u16string receiver;  // receiverAppletID, or receiverKind when that is empty
    std::u16string messageName;
    std::optional<std::u16string> text;  // nullopt: the host answers with a null pointer
};

// A message to the applet: "in NAME PAYLOAD" or "first NAME PAYLOAD". The names
// "initialize" and "finalize" stand for those entry points, the payload for their text.
struct InboundStep {
    std::u16string name;
    std::u16string payload;
};

// A message from the applet: "out NAME to KIND:ID:VERSION from ID:VERSION:INSTANCE [async]",
// its payload on the lines below, and "<< TEXT", the peer's answer, when it gets one.
struct OutboundStep {
    std::u16string name;
    std::u16string receiverKind;
    std::u16string receiverAppletID;
    std::u16string receiverAppletVersion;
    std::u16string senderAppletID;
    std::u16string senderAppletVersion;
    std::u16string senderAppletInstanceID;
    bool async = false;
    std::u16string payload;
    std::optional<std::u16string> reply;  // nullopt: no answer (a null pointer)
};

// A log line: "log LEVEL MODULE[/COMPONENT] TEXT", the text as the format renders it.
struct LogStep {
    int level = 0;
    std::u16string source;
    std::u16string text;
};

// What the applet does while it handles the inbound message, in order: a send or a
// log line.
struct Step {
    std::variant<OutboundStep, LogStep> what;

    // The step as a send, or as a log line; null when it is the other.
    OutboundStep *out() { return std::get_if<OutboundStep>(&what); }
    const OutboundStep *out() const { return std::get_if<OutboundStep>(&what); }
    LogStep *log() { return std::get_if<LogStep>(&what); }
    const LogStep *log() const { return std::get_if<LogStep>(&what); }
};

struct Exchange {
    int line = 0;          // where the block starts in the document
    std::string platform;  // empty for every platform, else "linux" or "windows"
    std::optional<std::u16string> launch;
    std::optional<std::u16string> config;  // the local configuration file's text
    std::vector<GivenAnswer> given;
    std::vector<InboundStep> first;  // set-up messages after initialize, not checked
    InboundStep in;
    std::vector<Step> steps;
    std::u16string answer;
    std::string error;  // a block that does not follow the format says why here

    // Whether the block holds for the platform this program was built for.
    bool holdsHere() const {
#ifdef _WIN32
        return platform.empty() || platform == "windows";
#else
        return platform.empty() || platform == "linux";
#endif
    }
};

}  // namespace pellar::document
