/*
 * Turns the command-line words into a HostOptions value and supplies the help text. The parser
 * walks the words once from left to right, lets an option take its value from the same word or the
 * next, and stops at the first mistake with one message. Flags such as help are only recorded
 * here, so a bad word after them still makes the whole parse fail.
 */
#include "HostOptions.h"

#include "Utf.h"

namespace pellar::host {

// The option names listed here are plain text, separate from the comparisons in parse, so a new
// option has to be added in both places.
std::string HostOptions::usage() {
    return "usage: pellview-host [OPTIONS] [SESSION-FILE]\n"
           "\n"
           "Loads the PellarAppBL applet library, plays the container and every peer the\n"
           "applet talks to, and runs a session: the default session, or SESSION-FILE.\n"
           "\n"
           "  -l, --library FILE        the applet library to load\n"
           "      --applet-folder DIR   the applet folder (resource/Dictionary) the peers use\n"
           "      --local-config FILE   the local configuration the preferences extension reports\n"
           "  -f, --format text|mermaid the trace as text (default) or as a Mermaid sequence diagram\n"
           "  -o, --output FILE         write the trace to FILE; the outcome still goes to the terminal\n"
           "  -q, --quiet               print only failures and the outcome\n"
           "      --print-session       print the default session and exit\n"
           "  -h, --help                print this help and exit\n"
           "      --version             print the version and exit\n"
           "\n"
           "Exit status: 0 the session passed; 1 an expectation was not met, or the applet broke\n"
           "the host contract; 2 a mistake in the command line or the session file; 3 the library\n"
           "cannot be loaded or lacks an export.\n";
}

std::optional<HostOptions> HostOptions::parse(const std::vector<std::string> &arguments, std::string &error) {
    HostOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &a = arguments[i];
        // "--name=value" and "--name value" both work.
        std::string name = a;
        std::optional<std::string> inlineValue;
        // Only words with two dashes are split, and at the first "=": "--output=a=b" gives the
        // name "--output" and the value "a=b". "-o=x" stays whole and ends as an unknown option.
        if (a.rfind("--", 0) == 0 && a.find('=') != std::string::npos) {
            name = a.substr(0, a.find('='));
            inlineValue = a.substr(a.find('=') + 1);
        }
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) {
                return inlineValue;
            }
            if (i + 1 >= arguments.size()) {
                error = "option " + name + " needs a value";
                return std::nullopt;
            }
            // Moving i past the value keeps the loop from reading it again as an option or the
            // session file. The word is taken whatever it looks like: "-o -q" sets the output to
            // "-q".
            return arguments[++i];
        };
        auto path = [&](std::optional<std::filesystem::path> &target) {
            auto v = value();
            if (v) {
                target = pathFromUtf8(*v);
            }
            return v.has_value();
        };
        bool ok = true;
        if (name == "-l" || name == "--library") {
            ok = path(options.library);
        } else if (name == "--applet-folder") {
            ok = path(options.appletFolder);
        } else if (name == "--local-config") {
            ok = path(options.localConfig);
        } else if (name == "-o" || name == "--output") {
            ok = path(options.output);
        } else if (name == "-f" || name == "--format") {
            auto v = value();
            ok = v.has_value();
            // ok is tested before each look at v, since a missing value leaves nothing to
            // dereference.
            if (ok && *v == "text") {
                options.format = Format::text;
            } else if (ok && *v == "mermaid") {
                options.format = Format::mermaid;
            } else if (ok) {
                error = "unknown format '" + *v + "' (text or mermaid)";
                ok = false;
            }
        } else if (name == "-q" || name == "--quiet") {
            options.quiet = true;
        } else if (name == "--print-session") {
            options.printSession = true;
        } else if (name == "-h" || name == "--help") {
            options.help = true;
        } else if (name == "--version") {
            options.version = true;
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option " + a;
            ok = false;
        } else if (options.session) {
            error = "one session file at a time (a session runs on a freshly loaded library)";
            ok = false;
        } else {
            options.session = pathFromUtf8(a);
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    return options;
}

} // namespace pellar::host
