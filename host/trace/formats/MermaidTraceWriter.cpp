/*
 * Turns trace events into the lines of a Mermaid sequence diagram, one event at a time, straight
 * to the stream. write picks the line by the event's kind; arrow and note build most of them,
 * sending names through alias and texts through escaped. The aliases map ties a peer's trace name
 * to its id in the diagram: the session start fills it with the known peers, and alias adds a name
 * it has not met. An inbound event also leaves its two ends in currentSender and currentTarget,
 * which later answers and log lines read, so events must arrive in the order they happened.
 */
#include "trace/formats/MermaidTraceWriter.h"

#include <utility>
#include <vector>

#include "peers/PeerTable.h"
#include "trace/TraceText.h"

namespace pellar::host {
namespace {

// The participants in the order the diagram shows them: the host, the peers on the
// user's side, the applet, the other peers.
std::vector<std::pair<std::string, std::string>> knownParticipants() {
    std::vector<std::pair<std::string, std::string>> known = {{"Host", "Host"}};
    // Mermaid lays participants out in the order they are declared, so the table is walked twice:
    // the first pass takes the user-side rows, the second the rest, each in table order.
    for (bool userSide : {true, false}) {
        for (const PeerRow &row : PeerTable::rows()) {
            if (row.userSide == userSide) {
                known.emplace_back(row.traceName(), row.diagramName);
            }
        }
        if (userSide) {
            known.emplace_back("Pellview_BL", "BL");
        }
    }
    return known;
}

// Cuts after limit characters without splitting a UTF-8 sequence.
std::string shortened(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) {
        return std::string(text);
    }
    return std::string(text.substr(0, TraceText::cutPoint(text, limit))) + "...";
}

}  // namespace

// The text is cut before it is escaped, so limit counts bytes of the source and an entity code is
// not cut in half: with a limit of 3, "a;b" still fits and comes out as "a#59;b".
std::string MermaidTraceWriter::escaped(std::string_view text, std::size_t limit) {
    std::string out;
    std::string cut = shortened(text, limit);
    for (std::size_t i = 0; i < cut.size(); ++i) {
        char c = cut[i];
        // 0xED also leads ordinary characters (U+D000 to U+D7FF), so the sequence is decoded
        // before it is judged; those fall through to the switch byte by byte. The bytes ED A0 80
        // are U+D800 and become "#55296;".
        if (static_cast<unsigned char>(c) == 0xED) {
            // A lone surrogate kept by the trace: Mermaid shows its number.
            std::size_t at = i;
            char32_t cp = TraceText::next(cut, at);
            if (TraceText::isSurrogate(cp)) {
                out += "#" + std::to_string(cp) + ";";
                // One short of the next sequence, because the loop adds one.
                i = at - 1;
                continue;
            }
        }
        switch (c) {
            case '#':
                out += "#35;";
                break;
            case ';':
                out += "#59;";
                break;
            case '<':
                out += "#lt;";
                break;
            case '>':
                out += "#gt;";
                break;
            case '&':
                out += "#amp;";
                break;
            case '%':
                out += "#37;";
                break;
            case '"':
                out += "#quot;";
                break;
            default:
                // The cast matters where char is signed: the bytes of a multi-byte character would
                // be negative there, count as below 0x20 and turn into blanks.
                out.push_back(static_cast<unsigned char>(c) < 0x20 ? ' ' : c);
        }
    }
    return out.empty() ? "(empty)" : out;
}

// The lookup of a new name also writes its participant line: "Foo.Bar" is declared as P_Foo_Bar,
// and a later lookup finds it in the map and writes nothing.
const std::string &MermaidTraceWriter::alias(const std::string &name) {
    auto it = aliases.find(name);
    if (it != aliases.end()) {
        return it->second;
    }
    // A receiver the host does not know still gets a participant of its own.
    std::string id = "P_";
    for (char c : name) {
        bool word = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        id.push_back(word ? c : '_');
    }
    out << "    participant " << id << " as " << escaped(name.empty() ? "(no receiver)" : name) << '\n';
    return aliases.emplace(name, id).first->second;
}

void MermaidTraceWriter::arrow(const std::string &from, const char *kind, const std::string &to,
                               const std::string &text) {
    // Both ids are fetched before the arrow's line begins, since alias may write a line of its
    // own. The first reference survives the second lookup because a std::map does not move its
    // elements when it grows.
    const std::string &a = alias(from);
    const std::string &b = alias(to);
    out << "    " << a << kind << b << ": " << escaped(text, 60) << '\n';
}

void MermaidTraceWriter::note(const std::string &where, const std::string &text) {
    out << "    Note over " << alias(where) << ": " << escaped(text) << '\n';
}

void MermaidTraceWriter::write(const TraceEvent &e) {
    using Kind = TraceEvent::Kind;
    switch (e.kind) {
        case Kind::sessionStart:
            out << "sequenceDiagram\n"
                << "    %% pellview-host session " << e.text << '\n';
            for (const auto &[name, id] : knownParticipants()) {
                aliases.emplace(name, id);
                out << "    participant " << id << (id == name ? "" : " as " + name) << '\n';
            }
            break;
        case Kind::stepStart:
            out << "    Note over Host," << alias("Pellview_BL") << ": "
                << escaped(std::to_string(e.step) + ". " + e.text) << '\n';
            break;
        case Kind::inbound:
            currentTarget = e.receiver;
            currentSender = e.sender;
            arrow(e.sender, "->>", e.receiver, e.name);
            break;
        case Kind::inboundAnswer:
            // The event's own sender and receiver are not used: the answer runs back along the
            // last inbound arrow.
            arrow(currentTarget, "-->>", currentSender, e.text);
            break;
        case Kind::outbound:
            arrow(e.sender, "->>", e.receiver, e.name);
            break;
        case Kind::scripted:
            note(e.sender, "answers as the session says (" + e.detail + ", " + e.location + ")");
            break;
        case Kind::outboundAnswer:
            arrow(e.sender, "-->>", e.receiver, e.null ? "(null)" : e.text);
            break;
        case Kind::log:
            out << "    Note right of " << alias(currentTarget) << ": "
                << escaped("log " + std::to_string(e.level) + " " + e.text) << '\n';
            break;
        case Kind::note:
            note(e.sender, e.text);
            break;
        case Kind::setting:
            note("Host", "set " + e.name + " " + e.text);
            break;
        case Kind::warning:
            note("Host", "warning: " + e.text);
            break;
        case Kind::fault:
            note("Host", "FAULT: " + e.text);
            break;
        case Kind::error:
            note("Host", "ERROR: " + e.text);
            break;
        case Kind::expectationMet:
            break;
        case Kind::expectationFailed:
            note("Host", "FAILED " + e.text);
            break;
        case Kind::sessionEnd:
            out << "    %% " << e.text << '\n';
            break;
    }
    out.flush();
}

}  // namespace pellar::host
