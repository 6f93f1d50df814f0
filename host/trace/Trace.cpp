/*
 * Turns each call of the host into one TraceEvent and hands it to the writer before returning.
 * UTF-16 texts are converted on the way, while strings that are already UTF-8 are copied as they
 * are. Warnings, faults and errors also raise their own counters, whatever the writer does with
 * the event. Which field holds what depends on the event's kind, so a change here must be matched
 * in the writers that read those fields.
 */
#include "trace/Trace.h"

#include "trace/TraceText.h"

namespace pellar::host {
namespace {

// In warning, fault and error the parameter named text hides this helper, and the string is stored
// unconverted.
std::string text(std::u16string_view t) { return TraceText::from(t); }

TraceEvent eventOf(TraceEvent::Kind kind) {
    TraceEvent e;
    e.kind = kind;
    return e;
}

}  // namespace

void Trace::sessionStart(const std::string &session, const std::string &library, const std::string &folder) {
    TraceEvent e = eventOf(TraceEvent::Kind::sessionStart);
    e.text = session;
    e.detail = library;
    e.location = folder;
    writer.write(e);
}

void Trace::stepStart(int number, const std::string &step, const std::string &location) {
    TraceEvent e = eventOf(TraceEvent::Kind::stepStart);
    e.step = number;
    e.text = step;
    e.location = location;
    writer.write(e);
}

void Trace::inbound(const HostMessage &m) {
    TraceEvent e = eventOf(TraceEvent::Kind::inbound);
    e.sender = text(m.senderAppletID);
    e.receiver = text(m.receiver());
    e.name = text(m.messageName);
    e.payload = text(m.payload);
    writer.write(e);
}

void Trace::inboundAnswer(std::u16string_view answer) {
    TraceEvent e = eventOf(TraceEvent::Kind::inboundAnswer);
    e.text = text(answer);
    writer.write(e);
}

void Trace::outbound(const HostMessage &m, std::u16string_view applet) {
    TraceEvent e = eventOf(TraceEvent::Kind::outbound);
    e.sender = text(m.senderAppletID.empty() ? applet : m.senderAppletID);
    // The JSON writer reads an empty detail as "the sender was named", so detail must stay empty
    // when the record has a sender.
    if (m.senderAppletID.empty()) {
        e.detail = "the record names no sender";
    }
    e.receiver = text(m.receiver());
    e.name = text(m.messageName);
    e.payload = text(m.payload);
    writer.write(e);
}

void Trace::scripted(const HostMessage &m, const AnswerRule &rule, std::u16string_view own) {
    TraceEvent e = eventOf(TraceEvent::Kind::scripted);
    e.text = text(own);
    // The answering peer is the one the message was addressed to, hence the receiver becomes the
    // sender.
    e.sender = text(m.receiver());
    e.name = text(m.messageName);
    // Null is decided first: a rule of kind null gives "null" even if its memory is staticText.
    // Otherwise staticText gives "static" and any other memory gives "freed".
    bool null = rule.kind == AnswerRule::Kind::null;
    e.detail = null ? "null" : rule.memory == AnswerRule::Memory::staticText ? "static" : "freed";
    e.location = rule.location;
    writer.write(e);
}

void Trace::outboundAnswer(const HostMessage &m, std::u16string_view applet, const std::u16string *answer,
                           bool scripted) {
    TraceEvent e = eventOf(TraceEvent::Kind::outboundAnswer);
    // An answer travels against its message, so the two ends are swapped; the applet stands in
    // when the record names no sender, as in outbound.
    e.sender = text(m.receiver());
    e.receiver = text(m.senderAppletID.empty() ? applet : m.senderAppletID);
    // Keeps a null pointer apart from an empty answer, since text is empty in both cases.
    e.null = answer == nullptr;
    e.text = answer == nullptr ? std::string() : text(*answer);
    e.scripted = scripted;
    writer.write(e);
}

void Trace::log(int level, std::u16string_view module, std::u16string_view component, std::u16string_view line) {
    TraceEvent e = eventOf(TraceEvent::Kind::log);
    e.level = level;
    e.sender = TraceText::from(module);
    e.name = TraceText::from(component);
    e.text = TraceText::from(line);
    writer.write(e);
}

void Trace::note(std::u16string_view peer, std::u16string_view what) {
    TraceEvent e = eventOf(TraceEvent::Kind::note);
    e.sender = text(peer);
    e.text = text(what);
    writer.write(e);
}

void Trace::setting(const std::string &name, const std::string &value) {
    TraceEvent e = eventOf(TraceEvent::Kind::setting);
    e.name = name;
    e.text = value;
    writer.write(e);
}

void Trace::warning(const std::string &text) {
    ++warningCount;
    TraceEvent e = eventOf(TraceEvent::Kind::warning);
    e.text = text;
    writer.write(e);
}

void Trace::fault(const std::string &text) {
    ++faultCount;
    TraceEvent e = eventOf(TraceEvent::Kind::fault);
    e.text = text;
    writer.write(e);
}

void Trace::error(const std::string &text) {
    ++errorCount;
    TraceEvent e = eventOf(TraceEvent::Kind::error);
    e.text = text;
    writer.write(e);
}

void Trace::expectation(bool met, const std::string &expectation, const std::string &seen,
                        const std::string &location) {
    // Only the kind tells met from failed. What was seen is stored either way, and no counter
    // moves here.
    TraceEvent e = eventOf(met ? TraceEvent::Kind::expectationMet : TraceEvent::Kind::expectationFailed);
    e.text = expectation;
    e.detail = seen;
    e.location = location;
    writer.write(e);
}

void Trace::sessionEnd(bool passed, const std::string &outcome, std::vector<std::pair<std::string, int>> counts) {
    TraceEvent e = eventOf(TraceEvent::Kind::sessionEnd);
    e.passed = passed;
    e.text = outcome;
    e.counts = std::move(counts);
    writer.write(e);
}

}  // namespace pellar::host
