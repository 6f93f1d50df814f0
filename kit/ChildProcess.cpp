#include "kit/ChildProcess.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace pellar::kit {

namespace {

// The exceptions a crashed Windows process most often ends with.
const char *exceptionName(unsigned long code) {
    switch (code) {
        case 0xC0000005ul:
            return "access violation";
        case 0xC00000FDul:
            return "stack overflow";
        case 0xC000001Dul:
            return "illegal instruction";
        case 0xC0000094ul:
            return "integer division by zero";
        case 0xC0000409ul:
            return "stack buffer overrun";
        default:
            return nullptr;
    }
}

}  // namespace

std::string ChildOutcome::describe(int timeLimitSeconds) const {
    std::array<char, 64> shown{};
    switch (ending) {
        case Ending::finished:
            return "finished";
        case Ending::exited:
            return "exit status " + std::to_string(code);
        case Ending::timedOut:
            return "no end within " + std::to_string(timeLimitSeconds) + " s";
        case Ending::notStarted:
            return "not started: " + problem;
        case Ending::crashed:
            break;
    }
#ifdef _WIN32
    const char *name = exceptionName(code);
    std::snprintf(shown.data(), shown.size(), "exception 0x%08lX", code);
    return std::string(shown.data()) + (name != nullptr ? std::string(" (") + name + ")" : "");
#else
    (void)exceptionName;
    const char *name = strsignal(static_cast<int>(code));
    std::snprintf(shown.data(), shown.size(), "signal %lu", code);
    return std::string(shown.data()) + (name != nullptr ? std::string(" (") + name + ")" : "");
#endif
}

std::string ChildProcess::commandLineArgument(const std::string &argument) {
    std::string text = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a quote: there each is doubled, and the quote escaped.
        text.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
        backslashes = 0;
        text += c;
    }
    // Before the closing quote, too.
    text.append(backslashes * 2, '\\');
    return text + "\"";
}

}  // namespace pellar::kit
