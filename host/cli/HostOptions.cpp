#include "cli/HostOptions.h"

#include <algorithm>

#include "kit/Utf.h"

namespace pellar::host {

namespace {

// One line per trace format, its name in a column of its own.
std::string formatLines() {
    std::string out;
    for (const TraceFormat &format : TraceFormats::all()) {
        std::string name = format.name;
        name.resize(std::max<std::size_t>(name.size() + 2, 10), ' ');
        out += "                              " + name + format.help + "\n";
    }
    return out;
}

}  // namespace

std::string HostOptions::usage() {
    return std::string(
               "usage: pellview-host [OPTIONS] [SESSION-FILE]\n"
               "       pellview-host validate [VALIDATE-OPTIONS] [LIBRARY]   (see validate --help)\n"
               "\n"
               "Loads the PellarAppBL applet library, plays the container and every peer the\n"
               "applet talks to, and runs a session: the default session, SESSION-FILE, or the\n"
               "session on standard input for \"-\".\n"
               "\n"
               "  -l, --library FILE        the applet library to load\n"
               "      --applet-folder DIR   the applet folder (resource/Dictionary) the peers use\n"
               "      --local-config FILE   the local configuration the preferences extension reports\n"
               "  -f, --format FORMAT       the trace's format:\n") +
           formatLines() +
           "  -o, --output FILE         write the trace to FILE; the outcome still goes to the terminal\n"
           "  -q, --quiet               print only warnings, failures and the outcome\n"
           "      --strict              a warning fails the session; every payload the applet sends\n"
           "                            is checked against its schema (Linux builds; a warning when not)\n"
           "      --record FILE         write the session to FILE with expectations for everything\n"
           "                            the applet did, so that FILE fails when its behaviour changes\n"
           "      --compare LIBRARY     run the session on the library and on LIBRARY, each freshly\n"
           "                            loaded, and print where their traces differ (--format html:\n"
           "                            the two runs side by side as one page)\n"
           "      --print-session       print the default session and exit\n"
           "  -h, --help                print this help and exit\n"
           "      --version             print the version and exit\n"
           "\n"
           "Exit status: 0 the session passed (--compare: the traces are equal); 1 an expectation\n"
           "was not met, the applet broke the host contract, or (--strict) a warning came (--compare:\n"
           "the traces differ); 2 a mistake in the command line or the session file; 3 a library\n"
           "cannot be loaded or lacks an export.\n";
}

std::optional<HostOptions> HostOptions::parse(const std::vector<std::string> &arguments, std::string &error) {
    HostOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &a = arguments[i];
        // "--name=value" and "--name value" both work.
        std::string name = a;
        std::optional<std::string> inlineValue;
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
            return arguments[++i];
        };
        auto path = [&](std::optional<std::filesystem::path> &target) {
            auto v = value();
            if (v) {
                target = kit::pathFromUtf8(*v);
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
        } else if (name == "--record") {
            ok = path(options.record);
        } else if (name == "--compare") {
            ok = path(options.compare);
        } else if (name == "-f" || name == "--format") {
            auto v = value();
            ok = v.has_value();
            options.formatGiven = true;
            options.format = ok ? TraceFormats::find(*v) : nullptr;
            if (ok && options.format == nullptr) {
                error = "unknown format '" + *v + "' (" + TraceFormats::names() + ")";
                ok = false;
            }
        } else if (name == "-q" || name == "--quiet") {
            options.quiet = true;
        } else if (name == "--strict") {
            options.strict = true;
        } else if (name == "--print-session") {
            options.printSession = true;
        } else if (name == "-h" || name == "--help") {
            options.help = true;
        } else if (name == "--version") {
            options.version = true;
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + a;
            ok = false;
        } else if (options.session || options.sessionFromStandardInput) {
            error = "one session file at a time (a session runs on a freshly loaded library)";
            ok = false;
        } else if (a == "-") {
            options.sessionFromStandardInput = true;
        } else {
            options.session = kit::pathFromUtf8(a);
        }
        if (!ok) {
            return std::nullopt;
        }
    }
    return checked(std::move(options), error);
}

std::optional<HostOptions> HostOptions::checked(HostOptions options, std::string &error) {
    if (options.printSession && (options.session || options.sessionFromStandardInput)) {
        error = "--print-session prints the default session and takes no session file";
        return std::nullopt;
    }
    if (options.compare && options.record) {
        error = "--record and --compare are separate runs; give one of them";
        return std::nullopt;
    }
    if (options.compare && options.formatGiven && options.format != &TraceFormats::byDefault() &&
        std::string_view(options.format->name) != "html") {
        error = "--compare prints the differences as text or as an html page; it takes no other --format";
        return std::nullopt;
    }
    return options;
}

}  // namespace pellar::host
