#include "ValidateOptions.h"

#include <algorithm>

#include "kit/Utf.h"

namespace pellar::validate {

namespace {

bool globMatches(const char *pattern, const char *name) {
    if (*pattern == '\0') {
        return *name == '\0';
    }
    if (*pattern == '*') {
        return globMatches(pattern + 1, name) || (*name != '\0' && globMatches(pattern, name + 1));
    }
    return *name != '\0' && (*pattern == '?' || *pattern == *name) && globMatches(pattern + 1, name + 1);
}

}  // namespace

const char *ValidateOptions::usage() {
    return "usage: pellview-host validate [OPTIONS] [LIBRARY]\n"
           "Checks a build of the applet library against its documented contract, each check in a\n"
           "process of its own on a fresh private copy of the library (default: the library beside\n"
           "the program).\n"
           "  --list            the checks and what each proves\n"
           "  --only PATTERN    only the checks whose name matches (* and ?; without them, contains);\n"
           "                    may be given again\n"
           "  --skip PATTERN    leave out the checks whose name matches; may be given again\n"
           "  --format FORMAT   text (default), jsonl (one object per check), junit (JUnit XML) or\n"
           "                    html (one page, the failures first)\n"
           "  -o FILE           the report to FILE instead of the standard output\n"
           "  --time-limit S    the seconds one check may take before it fails (default 120)\n"
           "Exit status: 0 every check passed, 1 a check failed, 2 usage error, 3 the library\n"
           "cannot be loaded.\n";
}

std::optional<ValidateOptions> ValidateOptions::parse(const std::vector<std::string> &arguments, std::string &error) {
    ValidateOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        const auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= arguments.size()) {
                error = argument + " needs a value";
                return std::nullopt;
            }
            return arguments[++i];
        };
        if (argument == "--list") {
            options.list = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--only" || argument == "--skip" || argument == "--format" || argument == "-o" ||
                   argument == "--output" || argument == "--run-check" || argument == "--time-limit") {
            const auto given = value();
            if (!given) {
                return std::nullopt;
            }
            if (argument == "--only" || argument == "--skip") {
                (argument == "--only" ? options.only : options.skip).push_back(*given);
            } else if (argument == "--run-check") {
                options.runCheck = *given;
            } else if (argument == "--time-limit") {
                if (given->empty() || given->size() > 6 ||
                    given->find_first_not_of("0123456789") != std::string::npos || std::stoi(*given) == 0) {
                    error = "--time-limit takes a number of seconds, not " + *given;
                    return std::nullopt;
                }
                options.timeLimitSeconds = std::stoi(*given);
            } else if (argument == "--format") {
                if (*given != "text" && *given != "jsonl" && *given != "junit" && *given != "html") {
                    error = "--format takes text, jsonl, junit or html, not " + *given;
                    return std::nullopt;
                }
                options.format = *given == "jsonl"   ? Format::jsonl
                                 : *given == "junit" ? Format::junit
                                 : *given == "html"  ? Format::html
                                                     : Format::text;
            } else {
                options.output = kit::pathFromUtf8(*given);
            }
        } else if (!argument.empty() && argument[0] == '-') {
            error = "unknown option " + argument;
            return std::nullopt;
        } else if (options.library) {
            error = "one library at a time: " + argument;
            return std::nullopt;
        } else {
            options.library = kit::pathFromUtf8(argument);
        }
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
    return (only.empty() || matches(only)) && !matches(skip);
}

}  // namespace pellar::validate
