/*
 * Reads an exchange block line by line into one Exchange. readLine sorts out blank lines, comments
 * and continuations and hands the rest to readKeyword, which stores the text or calls the reader
 * for that keyword. The parser's shared state is continued, which points at the text inside the
 * exchange that an indented line would extend. The first failure fills exchange.error and ends the
 * loop, leaving what was read before it in place.
 */
#include "kit/document/ExchangeParser.h"

#include <sstream>

#include "kit/Utf.h"

namespace pellar::document {

namespace {

std::string trimmed(const std::string &text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The first word and the rest, trimmed.
std::pair<std::string, std::string> splitWord(const std::string &text) {
    // For "in  NAME a b" this gives "in" and "NAME a b": blanks inside the rest are kept, so it
    // can be split again.
    const std::string whole = trimmed(text);
    const auto blank = whole.find_first_of(" \t");
    if (blank == std::string::npos) {
        return {whole, {}};
    }
    return {whole.substr(0, blank), trimmed(whole.substr(blank))};
}

// "A:B:C" into exactly three parts (empty ones allowed).
bool splitTriple(const std::string &text, std::u16string &a, std::u16string &b, std::u16string &c) {
    const auto first = text.find(':');
    // Without a first colon the second search is skipped, since npos + 1 would wrap to 0 and
    // search from the start.
    const auto second = first == std::string::npos ? first : text.find(':', first + 1);
    // Exactly two colons pass: "::" gives three empty parts, while "a:b" and "a:b:c:d" are refused
    // with the outputs untouched.
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos) {
        return false;
    }
    a = kit::toUtf16(text.substr(0, first));
    b = kit::toUtf16(text.substr(first + 1, second - first - 1));
    c = kit::toUtf16(text.substr(second + 1));
    return true;
}

}  // namespace

Exchange ExchangeParser::parse(const std::vector<std::string> &lines, int firstLine) {
    Exchange exchange;
    exchange.line = firstLine;
    ExchangeParser parser(exchange);
    for (std::size_t i = 0; i < lines.size() && exchange.error.empty(); ++i) {
        parser.lineNumber = firstLine + 1 + static_cast<int>(i);
        parser.readLine(lines[i]);
    }
    return exchange;
}

void ExchangeParser::fail(const std::string &why) {
    if (exchange.error.empty()) {
        exchange.error = "line " + std::to_string(lineNumber) + ": " + why;
    }
}

void ExchangeParser::readLine(const std::string &line) {
    // An empty line is caught by the first test, so line[0] exists in the second. These lines
    // leave continued alone, so a text may go on after them. Only a "#" in the first column starts
    // a comment; an indented one is continuation text.
    if (trimmed(line).empty() || line[0] == '#') {
        return;
    }
    // Pieces are joined with nothing between them: "launch ab" followed by an indented "cd" gives
    // "abcd".
    if (line[0] == ' ' || line[0] == '\t') {
        if (continued == nullptr) {
            fail("a continuation line with nothing to continue");
            return;
        }
        *continued += kit::toUtf16(trimmed(line));
        return;
    }
    const auto [keyword, rest] = splitWord(line);
    // Cleared before the keyword is read, so that an indented line cannot extend the text of an
    // earlier one, and no pointer into a vector is left when that vector grows.
    continued = nullptr;
    readKeyword(keyword, rest);
}

void ExchangeParser::readKeyword(const std::string &keyword, const std::string &rest) {
    if (keyword == "launch" || keyword == "config") {
        auto &text = keyword == "launch" ? exchange.launch : exchange.config;
        text = kit::toUtf16(rest);
        continued = &*text;
    } else if (keyword == "given") {
        readGiven(rest);
    } else if (keyword == "first" || keyword == "in") {
        const auto [name, payload] = splitWord(rest);
        InboundStep step{kit::toUtf16(name), kit::toUtf16(payload)};
        if (keyword == "in") {
            exchange.in = step;
            continued = &exchange.in.payload;
        } else {
            exchange.first.push_back(step);
            // Taken after push_back, which may move the elements, so that it points at the stored
            // step and not at the local copy.
            continued = &exchange.first.back().payload;
        }
    } else if (keyword == "out") {
        readOutbound(rest);
    } else if (keyword == "<<") {
        // Only the newest step can take the answer: a "log" between the "out" and its "<<" makes
        // the block fail.
        if (exchange.steps.empty() || exchange.steps.back().out() == nullptr) {
            fail(R"(an answer "<<" that follows no "out")");
            return;
        }
        auto &reply = exchange.steps.back().out()->reply;
        // A bare "<<" sets an empty text, which differs from no reply at all. From here indented
        // lines extend the reply, so the payload's lines must come before it.
        reply = kit::toUtf16(rest);
        continued = &*reply;
    } else if (keyword == "log") {
        readLog(rest);
    } else if (keyword == "answer") {
        exchange.answer = kit::toUtf16(rest);
        continued = &exchange.answer;
    } else {
        fail("unknown keyword \"" + keyword + "\"");
    }
}

// NAME to KIND:ID:VERSION from ID:VERSION:INSTANCE [async]
void ExchangeParser::readOutbound(const std::string &rest) {
    std::istringstream words(rest);
    std::string name;
    std::string to;
    std::string receiver;
    std::string from;
    std::string sender;
    std::string flag;
    std::string extra;
    // Missing words leave their strings empty, which the checks below refuse, except for the
    // optional flag; a seventh word lands in extra and is refused too.
    words >> name >> to >> receiver >> from >> sender >> flag >> extra;
    OutboundStep out;
    out.name = kit::toUtf16(name);
    out.async = flag == "async";
    if (to != "to" || from != "from" || !(flag.empty() || out.async) || !extra.empty() ||
        !splitTriple(receiver, out.receiverKind, out.receiverAppletID, out.receiverAppletVersion) ||
        !splitTriple(sender, out.senderAppletID, out.senderAppletVersion, out.senderAppletInstanceID)) {
        fail("\"out\" takes NAME to KIND:ID:VERSION from ID:VERSION:INSTANCE [async]");
        return;
    }
    exchange.steps.push_back(Step{out});
    // The payload starts empty and is filled by the indented lines that follow.
    continued = &exchange.steps.back().out()->payload;
}

// RECEIVER NAME [<< TEXT]
void ExchangeParser::readGiven(const std::string &rest) {
    const auto [receiver, afterReceiver] = splitWord(rest);
    const auto [name, answer] = splitWord(afterReceiver);
    if (receiver.empty() || name.empty()) {
        fail("\"given\" takes RECEIVER NAME [<< TEXT]");
        return;
    }
    GivenAnswer given{kit::toUtf16(receiver), kit::toUtf16(name), std::nullopt};
    // "given R N" keeps nullopt, a null answer, while "given R N <<" gives an empty text.
    if (!answer.empty()) {
        const auto [arrow, text] = splitWord(answer);
        if (arrow != "<<") {
            fail("\"given\" takes RECEIVER NAME [<< TEXT]");
            return;
        }
        given.text = kit::toUtf16(text);
    }
    exchange.given.push_back(given);
    // Without a text there is nothing to extend, so an indented line after it fails.
    continued = given.text ? &*exchange.given.back().text : nullptr;
}

// LEVEL SOURCE TEXT
void ExchangeParser::readLog(const std::string &rest) {
    // "log 2 Core/Net a b" splits into level "2", source "Core/Net" and text "a b"; the text may
    // be empty, the other two may not.
    const auto [level, afterLevel] = splitWord(rest);
    const auto [source, text] = splitWord(afterLevel);
    if (level.empty() || level.find_first_not_of("0123456789") != std::string::npos || source.empty()) {
        fail("\"log\" takes LEVEL MODULE[/COMPONENT] TEXT");
        return;
    }
    exchange.steps.push_back(Step{LogStep{std::stoi(level), kit::toUtf16(source), kit::toUtf16(text)}});
    continued = &exchange.steps.back().log()->text;
}

}  // namespace pellar::document
