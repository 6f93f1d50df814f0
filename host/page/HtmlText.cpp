/*
 * Prepares strings for HTML pages: one function replaces markup characters by references, the
 * other cuts a payload into tags and texts and prints them with an indent that follows the
 * nesting. The layout does no escaping, so its result must still go through escape before it is
 * put into a page.
 */
#include "page/HtmlText.h"

#include <vector>

namespace pellar::host {
namespace {

struct Token {
    bool tag;
    std::string_view text;
};

// Tags and the texts between them; empty when a "<" is never closed.
std::vector<Token> tokensOf(std::string_view payload) {
    std::vector<Token> out;
    std::size_t at = 0;
    while (at < payload.size()) {
        if (payload[at] == '<') {
            std::size_t end = payload.find('>', at);
            if (end == std::string_view::npos) {
                // One unclosed "<" drops the tokens found so far, which makes prettyXml hand the
                // payload back unchanged.
                return {};
            }
            out.push_back({true, payload.substr(at, end + 1 - at)});
            at = end + 1;
        } else {
            std::size_t next = payload.find('<', at);
            next = next == std::string_view::npos ? payload.size() : next;
            out.push_back({false, payload.substr(at, next - at)});
            at = next;
        }
    }
    return out;
}

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }
bool closes(const Token &t) { return t.tag && t.text.size() > 1 && t.text[1] == '/'; }
// A tag from tokensOf is at least "<>", so index 1 and size - 2 are in range.
bool opens(const Token &t) {
    return t.tag && !closes(t) && t.text[1] != '?' && t.text[1] != '!' && t.text[t.text.size() - 2] != '/';
}

}  // namespace

std::string HtmlText::escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string HtmlText::prettyXml(std::string_view payload) {
    std::vector<Token> tokens = tokensOf(payload);
    if (tokens.empty() || !tokens.front().tag) {
        return std::string(payload);
    }
    std::string out;
    int depth = 0;
    auto line = [&](std::string_view text) {
        out.append(static_cast<std::size_t>(depth < 0 ? 0 : depth) * 2, ' ');
        out.append(text);
        out += '\n';
    };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token &t = tokens[i];
        // "<a>x</a>" is three tokens and becomes one line; i moves on by 2 here and by 1 in the
        // loop, and depth stays as it was.
        if (opens(t) && i + 2 < tokens.size() && !tokens[i + 1].tag && closes(tokens[i + 2])) {
            line(std::string(t.text) + std::string(tokens[i + 1].text) + std::string(tokens[i + 2].text));
            i += 2;
        } else if (closes(t)) {
            // Lowered before printing so that a closing tag lines up with its opening one. Surplus
            // closing tags can take depth below zero, which line() prints without an indent.
            --depth;
            line(t.text);
        } else if (opens(t)) {
            line(t.text);
            ++depth;
        } else if (t.tag || !isBlank(t.text)) {
            line(t.text);
        }
    }
    if (!out.empty()) {
        out.pop_back();
    }
    return out;
}

}  // namespace pellar::host
