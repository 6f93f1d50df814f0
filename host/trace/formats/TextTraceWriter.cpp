/*
 * Writes the trace as aligned text for people, event by event. write chooses a label for the
 * event's kind; labelled prints the main line and detail a further line under it, with visible
 * applied to texts that may hold control characters. The insideCall flag is the state carried
 * between events: an inbound call sets it, and its answer, a new step, a setting or the session's
 * end clears it, which moves the lines in between two blanks to the right.
 */
#include "trace/formats/TextTraceWriter.h"

#include <array>
#include <cstdio>

#include "trace/TraceText.h"

namespace pellar::host {
namespace {

// Gives an empty payload or answer a visible mark, so that it does not look like a line cut off
// after its label.
std::string orEmpty(const std::string &text) { return text.empty() ? "(empty)" : text; }

}  // namespace

std::string TextTraceWriter::visible(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        auto u = static_cast<unsigned char>(c);
        if (u == 0xED) {
            // A lone surrogate kept by the trace is shown by its number.
            std::size_t at = i;
            char32_t cp = TraceText::next(text, at);
            if (TraceText::isSurrogate(cp)) {
                std::array<char, 8> buffer{};
                // Six characters and the closing null fit the buffer of 8, since a surrogate has
                // exactly four hex digits.
                std::snprintf(buffer.data(), buffer.size(), "\\u%04X", static_cast<unsigned>(cp));
                out += buffer.data();
                i = at - 1;
                continue;
            }
        }
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            // u is unsigned, so bytes from 0x80 up, the parts of multi-byte characters, are not
            // taken for control characters. A byte of 7 becomes \x07.
            out += "\\r";
        } else if (u < 0x20 || u == 0x7F) {
            std::array<char, 8> buffer{};
            std::snprintf(buffer.data(), buffer.size(), "\\x%02X", u);
            out += buffer.data();
        } else {
            out.push_back(c);
        }
    }
    return out;
}

void TextTraceWriter::labelled(const char *label, const std::string &text) {
    std::string tag = label;
    // Pads or cuts the label to seven characters, the width of the blanks that detail prints, so
    // both kinds of line start their text in the same column. A label longer than six leaves no
    // blank before the text.
    tag.resize(7, ' ');
    out << indent() << tag << text << '\n';
}

void TextTraceWriter::detail(const char *label, const std::string &text) {
    if (limit == 0 || text.size() <= limit) {
        out << indent() << "       " << label << ' ' << visible(text) << '\n';
        return;
    }
    // The limit applies to the raw bytes, before visible lengthens them, and the size shown is the
    // raw one too: with a limit of 4096, a text of 5000 bytes ends in "... (5000 bytes in all)".
    const std::size_t cut = TraceText::cutPoint(text, limit);
    out << indent() << "       " << label << ' ' << visible(std::string_view(text).substr(0, cut)) << "... ("
        << text.size() << " bytes in all)\n";
}

void TextTraceWriter::write(const TraceEvent &e) {
    using Kind = TraceEvent::Kind;
    switch (e.kind) {
        case Kind::sessionStart:
            out << "pellview-host: session " << e.text << '\n'
                << "  library  " << e.detail << '\n'
                << "  folder   " << e.location << '\n';
            break;
        case Kind::stepStart:
            // Clears the indentation even if the last call of the previous step left no answer
            // event.
            insideCall = false;
            out << '\n' << "== " << e.step << ". " << e.text << "    [" << e.location << "]\n";
            break;
        case Kind::inbound:
            insideCall = false;
            labelled("IN", e.sender + " -> " + e.receiver + " : " + e.name);
            detail("payload:", orEmpty(e.payload));
            // Set only after the call's own two lines, so that they stay at the margin and what
            // follows is indented.
            insideCall = true;
            break;
        case Kind::inboundAnswer:
            insideCall = false;
            labelled("ANSWER", visible(orEmpty(e.text)));
            break;
        case Kind::outbound:
            labelled("OUT", e.sender + " -> " + e.receiver + " : " + e.name +
                                (e.detail.empty() ? "" : "    (" + e.detail + ")"));
            detail("payload:", orEmpty(e.payload));
            break;
        case Kind::scripted:
            labelled("SCRIPT",
                     e.sender + ": answers " + e.name + " as the session says (" + e.detail + ", " + e.location + ")");
            detail("instead of:", orEmpty(e.text));
            break;
        case Kind::outboundAnswer:
            detail("answer: ", e.null ? "(null)" : orEmpty(e.text));
            break;
        case Kind::log:
            // The temporary string behind c_str() lives until the whole statement ends, and
            // labelled copies it at once.
            labelled(("LOG " + std::to_string(e.level)).c_str(),
                     e.sender + (e.name.empty() ? "" : "/" + e.name) + ": " + visible(e.text));
            break;
        case Kind::note:
            labelled("PEER", e.sender + ": " + visible(e.text));
            break;
        case Kind::setting:
            insideCall = false;
            labelled("SET", e.name + " " + visible(e.text));
            break;
        case Kind::warning:
            labelled("WARN", visible(e.text));
            break;
        case Kind::fault:
            labelled("FAULT", visible(e.text));
            break;
        case Kind::error:
            labelled("ERROR", visible(e.text));
            break;
        case Kind::expectationMet:
            labelled("ok", e.text);
            break;
        case Kind::expectationFailed:
            labelled("FAILED", e.text + "    [" + e.location + "]");
            detail("seen:", e.detail);
            break;
        case Kind::sessionEnd:
            insideCall = false;
            out << '\n' << e.text << '\n';
            break;
    }
    out.flush();
}

}  // namespace pellar::host
