/*
 * Renders each trace event as one JSON object and flushes it as a line. objectOf picks the
 * object's name and fields by the event's kind, Object joins them as text, and string quotes and
 * escapes every name and text value. Nothing is kept between events, so a line depends on its own
 * event alone.
 */
#include "trace/formats/JsonTraceWriter.h"

#include <array>
#include <cstdio>

#include "kit/Utf.h"
#include "trace/TraceText.h"

namespace pellar::host {
namespace {

// Meant for values up to FFFF: backslash, u and four digits take six characters, and with the
// closing null they fit the buffer. The caller passes only control characters, 7F and surrogates.
void appendEscape(std::string &out, char32_t unit) {
    std::array<char, 8> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "\\u%04x", static_cast<unsigned>(unit));
    out += buffer.data();
}

// Builds one object, its fields in the order they are added.
class Object {
public:
    // The object stays open until done adds the brace: Object("warning").field("text", "x").done()
    // gives {"event":"warning","text":"x"}.
    explicit Object(const char *event) { text = "{\"event\":" + JsonTraceWriter::string(event); }
    Object &field(const char *name, std::string_view value) { return raw(name, JsonTraceWriter::string(value)); }
    Object &field(const char *name, int value) { return raw(name, std::to_string(value)); }
    // Booleans need their own method: passed to field, a bool would become an int and print as 1
    // or 0.
    Object &flag(const char *name, bool value) { return raw(name, value ? "true" : "false"); }
    // The value goes in unescaped, so it must already be valid JSON. Names are not checked for
    // duplicates.
    Object &raw(const char *name, const std::string &json) {
        text += "," + JsonTraceWriter::string(name) + ":" + json;
        return *this;
    }
    std::string done() const { return text + "}"; }

private:
    std::string text;
};

Object message(const char *event, const TraceEvent &e) {
    Object o(event);
    o.field("from", e.sender).field("to", e.receiver).field("message", e.name).field("payload", e.payload);
    return o;
}

Object objectOf(const TraceEvent &e) {
    using Kind = TraceEvent::Kind;
    switch (e.kind) {
        case Kind::sessionStart:
            // The chained calls return a reference to the temporary; std::move lets its text be
            // moved into the result instead of copied.
            return std::move(
                Object("session").field("session", e.text).field("library", e.detail).field("folder", e.location));
        case Kind::stepStart:
            return std::move(
                Object("step").field("number", e.step).field("step", e.text).field("location", e.location));
        case Kind::inbound:
            return message("in", e);
        case Kind::inboundAnswer:
            return std::move(Object("answer").field("answer", e.text));
        case Kind::outbound: {
            Object o = message("out", e);
            // Trace::outbound fills detail only when the record names no sender, so an empty
            // detail means the sender was named.
            return std::move(o.flag("senderNamed", e.detail.empty()));
        }
        case Kind::scripted:
            return std::move(Object("scripted")
                                 .field("peer", e.sender)
                                 .field("message", e.name)
                                 .field("memory", e.detail)
                                 .field("instead", e.text)
                                 .field("location", e.location));
        case Kind::outboundAnswer: {
            Object o("peer-answer");
            o.field("from", e.sender).field("to", e.receiver);
            // A null pointer becomes the bare JSON null, while an answer whose text is "null" is
            // written in quotes.
            if (e.null) {
                o.raw("answer", "null");
            } else {
                o.field("answer", e.text);
            }
            return std::move(o.flag("scripted", e.scripted));
        }
        case Kind::log:
            return std::move(Object("log")
                                 .field("level", e.level)
                                 .field("module", e.sender)
                                 .field("component", e.name)
                                 .field("text", e.text));
        case Kind::note:
            return std::move(Object("peer").field("peer", e.sender).field("text", e.text));
        case Kind::setting:
            return std::move(Object("set").field("name", e.name).field("value", e.text));
        case Kind::warning:
            return std::move(Object("warning").field("text", e.text));
        case Kind::fault:
            return std::move(Object("fault").field("text", e.text));
        case Kind::error:
            return std::move(Object("error").field("text", e.text));
        case Kind::expectationMet:
        case Kind::expectationFailed: {
            Object o("expectation");
            o.field("expectation", e.text).flag("met", e.kind == Kind::expectationMet).field("location", e.location);
            // The observed value is written only for a failed expectation, though the event
            // carries it for a met one too.
            if (e.kind == Kind::expectationFailed) {
                o.field("seen", e.detail);
            }
            return o;
        }
        case Kind::sessionEnd: {
            Object o("outcome");
            o.flag("passed", e.passed).field("outcome", e.text);
            // Each count becomes a field of the outcome itself, so its name must differ from
            // event, passed and outcome.
            for (const auto &[name, value] : e.counts) {
                o.field(name.c_str(), value);
            }
            return o;
        }
    }
    // Reached only by a kind that has no case above.
    return Object("unknown");
}

}  // namespace

std::string JsonTraceWriter::string(std::string_view text) {
    std::string out = "\"";
    out.reserve(text.size() + 2);
    std::size_t i = 0;
    while (i < text.size()) {
        // next moves i past what it read, by at least one byte, so the loop ends; an invalid byte
        // comes back as U+FFFD and is written as that character.
        char32_t cp = TraceText::next(text, i);
        if (cp == '"' || cp == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(cp));
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp == '\r') {
            // Line breaks inside a text are escaped, which keeps one object on one line.
            out += "\\r";
        } else if (cp < 0x20 || cp == 0x7F || TraceText::isSurrogate(cp)) {
            appendEscape(out, cp);
        } else {
            kit::appendUtf8(out, cp);
        }
    }
    return out + "\"";
}

void JsonTraceWriter::write(const TraceEvent &event) {
    out << objectOf(event).done() << '\n';
    // Flushed after every event, so lines already written are not left in the stream's buffer if
    // the run stops abruptly.
    out.flush();
}

}  // namespace pellar::host
