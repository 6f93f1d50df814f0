/*
 * Turns each thing the host reports into one TraceEvent and passes it to writer_ at once, so the
 * order of calls is the order of the trace. UTF-16 texts are converted to UTF-8 on the way.
 * Warnings, faults and errors are also counted, and the session runner reads these counts for its
 * verdict. Nothing here resets them, so they cover all that was reported to this object.
 */
#include "Trace.h"

#include "Utf.h"

namespace pellar::host {
namespace {

// Fields that the caller does not fill stay at their defaults, so a writer sees empty texts and
// the number 0.
TraceEvent eventOf(TraceEvent::Kind kind) {
    TraceEvent e;
    e.kind = kind;
    return e;
}

} // namespace

void Trace::sessionStart(const std::string &session, const std::string &library, const std::string &folder) {
    TraceEvent e = eventOf(TraceEvent::Kind::sessionStart);
    e.text = session;
    e.detail = library;
    e.location = folder;
    writer_.write(e);
}

void Trace::stepStart(int number, const std::string &step, const std::string &location) {
    TraceEvent e = eventOf(TraceEvent::Kind::stepStart);
    e.number = number;
    e.text = step;
    e.location = location;
    writer_.write(e);
}

void Trace::inbound(const HostMessage &m) {
    TraceEvent e = eventOf(TraceEvent::Kind::inbound);
    e.sender = toUtf8(m.senderAppletID);
    e.receiver = toUtf8(m.receiver());
    e.name = toUtf8(m.messageName);
    e.payload = toUtf8(m.payload);
    writer_.write(e);
}

// Carries neither sender nor receiver; a reader has to relate it to the inbound event before it.
void Trace::inboundAnswer(std::u16string_view answer) {
    TraceEvent e = eventOf(TraceEvent::Kind::inboundAnswer);
    e.text = toUtf8(answer);
    writer_.write(e);
}

// applet stands in when the record names no sender. The detail text then keeps it visible that the
// name was filled in by the host.
void Trace::outbound(const HostMessage &m, std::u16string_view applet) {
    TraceEvent e = eventOf(TraceEvent::Kind::outbound);
    e.sender = toUtf8(m.senderAppletID.empty() ? applet : m.senderAppletID);
    if (m.senderAppletID.empty()) {
        e.detail = "the record names no sender";
    }
    e.receiver = toUtf8(m.receiver());
    e.name = toUtf8(m.messageName);
    e.payload = toUtf8(m.payload);
    writer_.write(e);
}

// The direction is reversed against outbound: the receiver of the message is the sender of the
// answer. An empty sender falls back to the applet in the same way, so both lines show the same
// pair.
void Trace::outboundAnswer(const HostMessage &m, std::u16string_view applet, std::u16string_view answer) {
    TraceEvent e = eventOf(TraceEvent::Kind::outboundAnswer);
    e.sender = toUtf8(m.receiver());
    e.receiver = toUtf8(m.senderAppletID.empty() ? applet : m.senderAppletID);
    e.text = toUtf8(answer);
    writer_.write(e);
}

void Trace::log(int level, std::u16string_view module, std::u16string_view component, std::u16string_view text) {
    TraceEvent e = eventOf(TraceEvent::Kind::log);
    e.number = level;
    // "Core" and "Net" become "Core/Net"; without a component the slash is left out and "Core"
    // stands alone.
    e.sender = toUtf8(module) + (component.empty() ? "" : "/" + toUtf8(component));
    e.text = toUtf8(text);
    writer_.write(e);
}

void Trace::note(std::u16string_view peer, std::u16string_view text) {
    TraceEvent e = eventOf(TraceEvent::Kind::note);
    e.sender = toUtf8(peer);
    e.text = toUtf8(text);
    writer_.write(e);
}

void Trace::setting(const std::string &text) {
    TraceEvent e = eventOf(TraceEvent::Kind::setting);
    e.text = text;
    writer_.write(e);
}

void Trace::warning(const std::string &text) {
    // Counted before writing, here and in fault and error, so the count includes the event even if
    // the writer throws.
    ++warnings_;
    TraceEvent e = eventOf(TraceEvent::Kind::warning);
    e.text = text;
    writer_.write(e);
}

void Trace::fault(const std::string &text) {
    ++faults_;
    TraceEvent e = eventOf(TraceEvent::Kind::fault);
    e.text = text;
    writer_.write(e);
}

void Trace::error(const std::string &text) {
    ++errors_;
    TraceEvent e = eventOf(TraceEvent::Kind::error);
    e.text = text;
    writer_.write(e);
}

// What was seen is passed on for a met expectation too; the event kind alone tells the two
// outcomes apart.
void Trace::expectation(bool met, const std::string &expectation, const std::string &seen,
                        const std::string &location) {
    TraceEvent e = eventOf(met ? TraceEvent::Kind::expectationMet : TraceEvent::Kind::expectationFailed);
    e.text = expectation;
    e.detail = seen;
    e.location = location;
    writer_.write(e);
}

void Trace::sessionEnd(bool passed, const std::string &outcome) {
    TraceEvent e = eventOf(TraceEvent::Kind::sessionEnd);
    e.number = passed ? 0 : 1;
    e.text = outcome;
    writer_.write(e);
}

} // namespace pellar::host
