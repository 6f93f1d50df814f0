/*
 * Collects message names by searching source text, without parsing C++. scanSources walks the
 * folder, blanks the comments of each .cpp and .h file, and passes the result to scanCalls and
 * scanAssignments, which add to the same SourceNames. Blanking has to come first, or commented-out
 * calls would count and an apostrophe in a comment would be taken for a literal. literalEnd serves
 * the helpers that step over literals, so brackets, commas and comment marks inside them have no
 * effect. A name is found only where its literal stands in the name argument or the assignment
 * itself, not when it arrives through a variable.
 */
#include "SourceNames.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <vector>

#include "kit/Utf.h"

namespace pellar::document {

namespace {

// One searched operation: the literals in its name argument go to the registered set if registers
// is true, otherwise to the sent set.
struct NameArgument {
    const char *operation;
    std::size_t argument;  // which argument is the message name, from 0
    bool registers;
};

// The operations of the message framework and the peer clients that take a message name.
constexpr NameArgument nameArguments[] = {
    {"registerMessageHandler", 0, true}, {"registerPayloadHandler", 0, true}, {"sendToCore", 0, false},
    {"sendToCoreAsync", 0, false},       {"sendToContainer", 0, false},       {"sendToContainerAsync", 0, false},
    {"sendToApplet", 2, false},          {"sendToAppletAsync", 2, false},     {"sendToRelative", 0, false},
    {"sendRequest", 0, false},           {"sendToCommandCenter", 0, false},
};

// The cast is needed because isalnum is undefined for negative values, which the bytes of
// non-ASCII text can have as plain char.
bool isIdentifierCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// The end of the string or character literal that starts at quote.
std::size_t literalEnd(const std::string &code, std::size_t quote) {
    std::size_t at = quote + 1;
    while (at < code.size() && code[at] != code[quote]) {
        // A backslash takes the next character with it, so an escaped quote does not end the
        // literal. The result is the index of the closing quote, or at least code.size() if there
        // is none.
        at += code[at] == '\\' ? 2 : 1;
    }
    return at;
}

// The code with its comments blanked out, literals kept.
std::string withoutComments(const std::string &code) {
    std::string out = code;
    for (std::size_t at = 0; at < out.size(); ++at) {
        if (out[at] == '"' || out[at] == '\'') {
            at = literalEnd(out, at);
        } else if (out.compare(at, 2, "//") == 0) {
            const std::size_t end = out.find('\n', at);
            // Spaces of equal length keep all positions valid, and the line break at end stays in
            // place.
            out.replace(at, (end == std::string::npos ? out.size() : end) - at,
                        (end == std::string::npos ? out.size() : end) - at, ' ');
        } else if (out.compare(at, 2, "/*") == 0) {
            const std::size_t end = out.find("*/", at + 2);
            // A block comment that is never closed is blanked to the end of the text.
            const std::size_t stop = end == std::string::npos ? out.size() : end + 2;
            out.replace(at, stop - at, stop - at, ' ');
        }
    }
    return out;
}

// The u"..." literals of a piece of code.
std::vector<std::u16string> literalsIn(const std::string &code) {
    std::vector<std::u16string> literals;
    for (std::size_t at = 0; at < code.size(); ++at) {
        if (code[at] != '"') {
            continue;
        }
        const std::size_t end = literalEnd(code, at);
        // The u must stand directly before the quote, so plain, L and u8 literals are passed over.
        // The text is taken as written, with escapes left undecoded.
        if (at > 0 && code[at - 1] == 'u') {
            literals.push_back(kit::toUtf16(code.substr(at + 1, end - at - 1)));
        }
        // Continues behind the closing quote, which would otherwise be read as the start of
        // another literal.
        at = end;
    }
    return literals;
}

// The arguments of the call whose "(" is at open, split at top-level commas.
std::vector<std::string> argumentsAt(const std::string &code, std::size_t open) {
    // Starts with one empty argument, so an empty call still yields one element, without a literal
    // in it.
    std::vector<std::string> arguments(1);
    int depth = 0;
    for (std::size_t at = open; at < code.size(); ++at) {
        const char c = code[at];
        if (c == '"' || c == '\'') {
            const std::size_t end = literalEnd(code, at);
            arguments.back() += code.substr(at, end - at + 1);
            at = end;
            continue;
        }
        // The opening parenthesis raises the depth to 1 and its partner brings it back to 0, which
        // ends the call. In (id, v, u"Later", f(u"x", u"y")) the last comma is at depth 2, so
        // there are four arguments and index 2 holds u"Later".
        depth += (c == '(' || c == '{' || c == '[') ? 1 : (c == ')' || c == '}' || c == ']') ? -1 : 0;
        if (depth == 0) {
            break;
        }
        if (c == ',' && depth == 1) {
            arguments.emplace_back();
        } else if (at != open) {
            arguments.back() += c;
        }
    }
    return arguments;
}

void scanCalls(const std::string &code, SourceNames &names) {
    for (const NameArgument &call : nameArguments) {
        const std::string operation = call.operation;
        for (std::size_t at = code.find(operation); at != std::string::npos; at = code.find(operation, at + 1)) {
            const std::size_t after = at + operation.size();
            // Only whole identifiers count: sendToCore must not match inside sendToCoreAsync,
            // which has its own row in the table.
            if ((at > 0 && isIdentifierCharacter(code[at - 1])) ||
                (after < code.size() && isIdentifierCharacter(code[after]))) {
                continue;
            }
            const std::size_t open = code.find_first_not_of(" \t\r\n", after);
            // A mention without a call is skipped. A declaration gets past this test, but its
            // parameters normally hold no literal and so add no name.
            if (open == std::string::npos || code[open] != '(') {
                continue;
            }
            const std::vector<std::string> arguments = argumentsAt(code, open);
            if (call.argument < arguments.size()) {
                for (const std::u16string &name : literalsIn(arguments[call.argument])) {
                    (call.registers ? names.registered : names.sent).insert(name);
                }
            }
        }
    }
}

// messageName = u"..."; (a message built field by field)
void scanAssignments(const std::string &code, SourceNames &names) {
    const std::string field = "messageName";
    for (std::size_t at = code.find(field); at != std::string::npos; at = code.find(field, at + 1)) {
        const std::size_t after = at + field.size();
        if ((at > 0 && isIdentifierCharacter(code[at - 1])) ||
            (after < code.size() && isIdentifierCharacter(code[after]))) {
            continue;
        }
        const std::size_t equals = code.find_first_not_of(" \t\r\n", after);
        // Comparisons with == only read the name, so they must not count as sending it.
        if (equals == std::string::npos || code[equals] != '=' || code.compare(equals, 2, "==") == 0) {
            continue;
        }
        // Reads up to the semicolon, so both literals of a conditional expression are found.
        // Without a semicolon the length is large enough for substr to take the rest of the text.
        for (const std::u16string &name : literalsIn(code.substr(equals, code.find(';', equals) - equals))) {
            names.sent.insert(name);
        }
    }
}

}  // namespace

SourceNames scanSources(const std::filesystem::path &sourceFolder) {
    SourceNames names;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty loop and files stays 0,
    // which callers can test.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(sourceFolder, error)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) {
            continue;
        }
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string code = withoutComments(std::string(std::istreambuf_iterator<char>(file), {}));
        scanCalls(code, names);
        scanAssignments(code, names);
        ++names.files;
    }
    return names;
}

}  // namespace pellar::document
