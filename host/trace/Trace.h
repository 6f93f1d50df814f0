// What the host tells its trace writer, in the host's own terms: messages, answers,
// log lines, what the peers did. Converts the applet's UTF-16 texts for printing and
// counts the faults and warnings that decide the session's outcome.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/HostMessage.h"
#include "model/Session.h"
#include "trace/TraceWriter.h"

namespace pellar::host {

class Trace {
public:
    explicit Trace(TraceWriter &sink) : writer(sink) {}

    void sessionStart(const std::string &session, const std::string &library, const std::string &folder);
    void stepStart(int number, const std::string &step, const std::string &location);
    void inbound(const HostMessage &message);
    void inboundAnswer(std::u16string_view answer);
    // applet: who sent the message when the record names no sender (the loaded applet).
    void outbound(const HostMessage &message, std::u16string_view applet);
    // The session answers in the peer's place, as rule says; own: what the peer answered.
    void scripted(const HostMessage &message, const AnswerRule &rule, std::u16string_view own);
    // answer: null for a null pointer; scripted: the session gave it.
    void outboundAnswer(const HostMessage &message, std::u16string_view applet, const std::u16string *answer,
                        bool scripted = false);
    void log(int level, std::u16string_view module, std::u16string_view component, std::u16string_view line);
    void note(std::u16string_view peer, std::u16string_view what);
    void setting(const std::string &name, const std::string &value);
    void warning(const std::string &text);
    void fault(const std::string &text);
    void error(const std::string &text);
    void expectation(bool met, const std::string &expectation, const std::string &seen, const std::string &location);
    void sessionEnd(bool passed, const std::string &outcome, std::vector<std::pair<std::string, int>> counts = {});

    int faults() const { return faultCount; }
    int errors() const { return errorCount; }
    int warnings() const { return warningCount; }

private:
    TraceWriter &writer;
    int faultCount = 0;
    int errorCount = 0;
    int warningCount = 0;
};

}  // namespace pellar::host
