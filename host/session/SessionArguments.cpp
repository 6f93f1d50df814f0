/*
 * Splits command lines into arguments, writes arguments so that they split back unchanged, and
 * checks the numbers among them. split and first share skipBlanks and argumentAt, so both follow
 * the same quoting, and text uses split when the rest opens with a quote. Bad input is thrown as a
 * Mistake, without a file or line, which the caller has to add.
 */
#include "session/SessionArguments.h"

#include <algorithm>

namespace pellar::host {
namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// Reads the argument that starts at s[i] (no blank) and leaves i after it.
std::string argumentAt(std::string_view s, std::size_t &i) {
    // Quoted and unquoted parts are joined into one argument: NAME="a b"c gives NAME=a bc.
    std::string out;
    while (i < s.size() && !blank(s[i])) {
        if (s[i] != '"') {
            out.push_back(s[i++]);
            continue;
        }
        ++i;
        bool closed = false;
        while (i < s.size()) {
            char c = s[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            // A backslash before any other character is kept, so "C:\dir" in quotes needs no
            // doubling.
            if (c == '\\' && i < s.size() && (s[i] == '"' || s[i] == '\\')) {
                c = s[i++];
            }
            out.push_back(c);
        }
        if (!closed) {
            throw SessionArguments::Mistake("unterminated quoted argument");
        }
    }
    return out;
}

std::size_t skipBlanks(std::string_view s, std::size_t i) {
    while (i < s.size() && blank(s[i])) {
        ++i;
    }
    return i;
}

}  // namespace

std::vector<std::string> SessionArguments::split(std::string_view s) {
    std::vector<std::string> out;
    // argumentAt starts on a non-blank and so moves i on by at least one character, which ends the
    // loop. A pair of quotes alone still adds an empty argument.
    for (std::size_t i = skipBlanks(s, 0); i < s.size(); i = skipBlanks(s, i)) {
        out.push_back(argumentAt(s, i));
    }
    return out;
}

std::pair<std::string, std::string_view> SessionArguments::first(std::string_view s) {
    std::size_t i = skipBlanks(s, 0);
    if (i == s.size()) {
        return {};
    }
    std::string argument = argumentAt(s, i);
    // The rest is a view into s and is valid no longer than the text behind s.
    return {std::move(argument), s.substr(skipBlanks(s, i))};
}

std::string SessionArguments::text(std::string_view rest) {
    if (rest.empty() || rest.front() != '"') {
        return std::string(rest);
    }
    auto arguments = split(rest);
    if (arguments.size() != 1) {
        throw Mistake("nothing may follow a quoted text");
    }
    return arguments.front();
}

std::string SessionArguments::quoted(std::string_view argument) {
    // A backslash is itself outside quotes.
    bool plain = !argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos;
    if (plain) {
        return std::string(argument);
    }
    std::string out = "\"";
    for (char c : argument) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out + "\"";
}

bool SessionArguments::isInteger(std::string_view s) {
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        s.remove_prefix(1);
    }
    // Nine digits at most keep std::stoi within int: 999999999 is below 2147483647.
    if (s.empty() || s.size() > 9) {
        return false;
    }
    return std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; });
}

int SessionArguments::count(const std::string &s, int minimum) {
    // isInteger runs first, so std::stoi gets nothing that it would throw on.
    if (!isInteger(s) || std::stoi(s) < minimum) {
        throw Mistake("'" + s + "' is not a count" + (minimum > 0 ? " from 1 on" : ""));
    }
    return std::stoi(s);
}

int SessionArguments::level(const std::string &s) {
    if (s != "*" && !isInteger(s)) {
        throw Mistake("'" + s + "' is not a log level");
    }
    return s == "*" ? -1 : std::stoi(s);
}

}  // namespace pellar::host
