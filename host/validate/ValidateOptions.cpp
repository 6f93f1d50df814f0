/*
 * Turns the arguments of validate into a ValidateOptions and answers whether a check's name is
 * selected. One option table serves both the parsing and the help text, so the two stay in step.
 * Each entry carries a small function that writes into the options object and returns an empty
 * string when it accepts the value, or else the message for the user. Once there is such a
 * message, parse passes it on through error and hands out no options.
 */
#include "validate/ValidateOptions.h"

#include <algorithm>

#include "kit/Utf.h"

namespace pellar::validate {

namespace {

// Matches the whole name by recursion. A star first stands for nothing, then takes one character
// at a time: "*b" against "ab" fails with the star empty, then the star takes "a", "b" meets "b"
// and both texts end together.
bool globMatches(const char *pattern, const char *name) {
    if (*pattern == '\0') {
        return *name == '\0';
    }
    if (*pattern == '*') {
        return globMatches(pattern + 1, name) || (*name != '\0' && globMatches(pattern, name + 1));
    }
    // The end of the name is tested first, so ? never stands for the terminator and the recursion
    // never steps past it.
    return *name != '\0' && (*pattern == '?' || *pattern == *name) && globMatches(pattern + 1, name + 1);
}

// One line per report format, its name in a column of its own.
std::string formatLines() {
    std::string out;
    for (const ReportFormat &format : ReportFormats::all()) {
        std::string name = format.name;
        // At least two blanks follow a name, and the column is eight wide or more: a name of four
        // letters is filled up to 8, one of eight letters to 10.
        name.resize(std::max<std::size_t>(name.size() + 2, 8), ' ');
        out += "\n  " + name + format.help;
    }
    return out;
}

// The order of the tests matters to std::stoi: it is reached only with one to six digits, so it
// neither throws nor overflows (999999 at most). "007" gives 7, "000" is refused as zero, and a
// refused value leaves target alone.
std::string seconds(const std::string &value, int &target) {
    if (value.empty() || value.size() > 6 || value.find_first_not_of("0123456789") != std::string::npos ||
        std::stoi(value) == 0) {
        return "--time-limit takes a number of seconds, not " + value;
    }
    target = std::stoi(value);
    return {};
}

}  // namespace

kit::OptionTable ValidateOptions::table(ValidateOptions &options) {
    using Apply = std::function<std::string(const std::string &)>;
    // The functions keep references to members of options, so the table must not be used after
    // that object is gone.
    const auto set = [](bool &target) -> Apply {
        return [&target](const std::string &) {
            target = true;
            return std::string();
        };
    };
    const auto add = [](std::vector<std::string> &target) -> Apply {
        return [&target](const std::string &value) {
            target.push_back(value);
            return std::string();
        };
    };
    const auto format = [&options](const std::string &value) {
        // An unknown name leaves format null, but the message returned with it makes parse drop
        // the whole object.
        options.format = ReportFormats::find(value);
        return options.format == nullptr ? "--format takes " + ReportFormats::names() + ", not " + value
                                         : std::string();
    };
    const auto output = [&options](const std::string &value) {
        options.output = kit::pathFromUtf8(value);
        return std::string();
    };
    const auto library = [&options](const std::string &argument) {
        if (options.library) {
            return "one library at a time: " + argument;
        }
        options.library = kit::pathFromUtf8(argument);
        return std::string();
    };
    return kit::OptionTable(
        {
            {nullptr, "--list", nullptr,
             "the promises of the header and docs/messages.md, each under\nthe check that tries it", set(options.list)},
            {nullptr, "--profile", "NAME",
             "contract (what any plug-in of the container contract must do)\nor applet (default: every check, "
             "this applet's behaviour too)",
             [&options](const std::string &value) {
                 if (value != "contract" && value != "applet") {
                     return "--profile takes contract or applet, not " + value;
                 }
                 options.contractOnly = value == "contract";
                 return std::string();
             }},
            {nullptr, "--only", "PATTERN",
             "only the checks whose name matches (* and ?; without them,\ncontains); may be given again",
             add(options.only)},
            {nullptr, "--skip", "PATTERN", "leave out the checks whose name matches; may be given again",
             add(options.skip)},
            {"-f", "--format", "FORMAT", "the report's format:" + formatLines(), format},
            {"-o", "--output", "FILE", "the report to FILE instead of the standard output", output},
            {nullptr, "--time-limit", "S",
             "the seconds one check may take before it counts as hung\n(default " +
                 std::to_string(defaultCheckSeconds) + ")",
             [&options](const std::string &value) { return seconds(value, options.timeLimitSeconds); }},
            {"-h", "--help", nullptr, "print this help and exit", set(options.help)},
            {nullptr, "--run-check", "NAME", "",
             [&options](const std::string &value) {
                 options.runCheck = value;
                 return std::string();
             }},
        },
        library);
}

std::string ValidateOptions::usage() {
    // The table binds its functions to an object, so the help needs one too, though nothing is
    // written to it.
    ValidateOptions unused;
    return "usage: pellview-host validate [OPTIONS] [LIBRARY]\n"
           "Checks a build of the applet library against its documented contract, each check in a\n"
           "process of its own on a fresh private copy of the library (default: the library beside\n"
           "the program). An option's value follows it or an \"=\".\n" +
           table(unused).help() +
           "\n"
           "Exit status: 0 every check passed, 1 a check failed, crashed or hung, 2 usage error,\n"
           "3 the library cannot be loaded.\n";
}

std::optional<ValidateOptions> ValidateOptions::parse(const std::vector<std::string> &arguments, std::string &error) {
    ValidateOptions options;
    error = table(options).parse(arguments);
    if (!error.empty()) {
        return std::nullopt;
    }
    return options;
}

bool ValidateOptions::selects(const std::string &name) const {
    const auto matches = [&name](const std::vector<std::string> &patterns) {
        return std::ranges::any_of(patterns, [&name](const std::string &pattern) {
            const bool wild = pattern.find_first_of("*?") != std::string::npos;
            return wild ? globMatches(pattern.c_str(), name.c_str()) : name.find(pattern) != std::string::npos;
        });
    };
    // --skip wins over --only: with only "heap" and skip "*slow", heap-small is selected and
    // heap-slow is not.
    return (only.empty() || matches(only)) && !matches(skip);
}

}  // namespace pellar::validate
