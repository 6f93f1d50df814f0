// The one rule for the arguments of every session command, in both directions: reading
// a line and writing one (the recorder writes session files).
//
// Arguments are separated by blanks. A double quote anywhere in an argument opens a
// quoted part that runs to the next unescaped double quote: inside it blanks are kept
// and \" and \\ stand for " and \; the quotes themselves are not part of the argument
// ("Meet Zorvex Pellar", NAME="a b", "" for an empty argument).
//
// The text that ends some commands (a search, a payload, a log text, a scripted answer)
// is the rest of the line as written, so that XML with quoted attributes needs no
// escapes; when that rest opens with a double quote it is one argument by the rule above
// instead (search "Berge im Schnee" searches for the three words).
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pellar::host {

class SessionArguments {
public:
    // A mistake in the arguments of a line.
    struct Mistake : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Every argument of s.
    static std::vector<std::string> split(std::string_view s);
    // The first argument of s and the rest of the line after it, without leading blanks;
    // an empty argument and an empty rest when s is blank.
    static std::pair<std::string, std::string_view> first(std::string_view s);
    // The text that ends a command, by the rule above.
    static std::string text(std::string_view rest);

    // A whole number of at most nine digits, with an optional sign.
    static bool isInteger(std::string_view s);
    // A count from minimum on; throws Mistake otherwise.
    static int count(const std::string &s, int minimum);
    // A log level, "*" (any) as -1; throws Mistake otherwise.
    static int level(const std::string &s);

    // The argument as a session file writes it: as it is when it reads back unchanged,
    // else in double quotes with " and \ escaped.
    static std::string quoted(std::string_view argument);
};

}  // namespace pellar::host
