/*
 * Turns the command line into a HostOptions value by way of a kit option table whose handlers
 * write straight into the value being filled. parse runs that table over the arguments and hands
 * the result to checked, which refuses combinations no single handler can see. A handler answers
 * with an empty string when it accepts its value, otherwise with the message for the user. The
 * help text comes from the same table, so usage builds one on a throwaway value.
 */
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
        // Pads to ten characters, or to two past a longer name, so that blanks still part it from
        // its help: "html" gets six blanks, a name of twelve letters grows to fourteen.
        name.resize(std::max<std::size_t>(name.size() + 2, 10), ' ');
        out += "\n  " + name + format.help;
    }
    return out;
}

// An option that sets a path.
std::function<std::string(const std::string &)> into(std::optional<std::filesystem::path> &target) {
    // The handler keeps a reference, so target has to outlive the table it is put in. Another call
    // replaces the path set before.
    return [&target](const std::string &value) {
        target = kit::pathFromUtf8(value);
        return std::string();
    };
}

// An option that sets a switch.
std::function<std::string(const std::string &)> set(bool &target) {
    return [&target](const std::string &) {
        target = true;
        return std::string();
    };
}

}  // namespace

// The handlers hold references into options, which must therefore stay in place, neither moved nor
// destroyed, while the table is in use.
kit::OptionTable HostOptions::table(HostOptions &options) {
    const auto format = [&options](const std::string &value) {
        // Noted apart from the format itself, since format has a default and checked must know
        // whether the user chose one.
        options.formatGiven = true;
        // An unknown name leaves format null; the message returned below has to end the parse
        // before the pointer is used.
        options.format = TraceFormats::find(value);
        return options.format == nullptr ? "unknown format '" + value + "' (" + TraceFormats::names() + ")"
                                         : std::string();
    };
    const auto session = [&options](const std::string &argument) -> std::string {
        // A path and "-" count alike as the one session, so two paths, "-" twice or one of each
        // are refused, and at most one of the two fields is set.
        if (options.session || options.sessionFromStandardInput) {
            return "one session file at a time (a session runs on a freshly loaded library)";
        }
        if (argument == "-") {
            options.sessionFromStandardInput = true;
        } else {
            options.session = kit::pathFromUtf8(argument);
        }
        return {};
    };
    // A null first entry means the option has no short form, a null third one that it takes no
    // value. The session handler stands apart from the list because its argument follows no option
    // name.
    return kit::OptionTable(
        {
            {"-l", "--library", "FILE", "the applet library to load", into(options.library)},
            {nullptr, "--applet-folder", "DIR", "the applet folder (resource/Dictionary) the peers use",
             into(options.appletFolder)},
            {nullptr, "--local-config", "FILE", "the local configuration the preferences extension reports",
             into(options.localConfig)},
            {"-f", "--format", "FORMAT", "the trace's format:" + formatLines(), format},
            {"-o", "--output", "FILE", "write the trace to FILE; the outcome still goes to the terminal",
             into(options.output)},
            {"-q", "--quiet", nullptr, "print only warnings, failures and the outcome", set(options.quiet)},
            {nullptr, "--strict", nullptr,
             "a warning fails the session; every payload the applet sends\n"
             "is checked against its schema (Linux builds; a warning when not)",
             set(options.strict)},
            {nullptr, "--record", "FILE",
             "write the session to FILE with expectations for everything\n"
             "the applet did, so that FILE fails when its behaviour changes",
             into(options.record)},
            {nullptr, "--compare", "LIBRARY",
             "run the session on the library and on LIBRARY, each freshly\n"
             "loaded, and print where their traces differ (--format html:\n"
             "the two runs side by side as one page)",
             into(options.compare)},
            {nullptr, "--print-session", nullptr, "print the default session and exit", set(options.printSession)},
            {"-h", "--help", nullptr, "print this help and exit", set(options.help)},
            {nullptr, "--version", nullptr, "print the version and exit", set(options.version)},
        },
        session);
}

std::string HostOptions::usage() {
    // Exists just to give the handlers something to refer to while the help text is made.
    HostOptions unused;
    return "usage: pellview-host [OPTIONS] [SESSION-FILE]\n"
           "       pellview-host validate [VALIDATE-OPTIONS] [LIBRARY]   (see validate --help)\n"
           "\n"
           "Loads the PellarAppBL applet library, plays the container and every peer the\n"
           "applet talks to, and runs a session: the default session, SESSION-FILE, or the\n"
           "session on standard input for \"-\". An option's value follows it or an \"=\".\n"
           "\n" +
           table(unused).help() +
           "\n"
           "Exit status: 0 the session passed (--compare: the traces are equal); 1 an expectation\n"
           "was not met, the applet broke the host contract, or (--strict) a warning came (--compare:\n"
           "the traces differ); 2 a mistake in the command line or the session file; 3 a library\n"
           "cannot be loaded or lacks an export.\n";
}

std::optional<HostOptions> HostOptions::parse(const std::vector<std::string> &arguments, std::string &error) {
    HostOptions options;
    error = table(options).parse(arguments);
    if (!error.empty()) {
        return std::nullopt;
    }
    // The table of the parsing line is already gone here, so no handler still refers to the
    // options being moved.
    return checked(std::move(options), error);
}

// Runs after the whole command line is read, so the order in which the options were given does not
// matter.
std::optional<HostOptions> HostOptions::checked(HostOptions options, std::string &error) {
    if (options.printSession && (options.session || options.sessionFromStandardInput)) {
        error = "--print-session prints the default session and takes no session file";
        return std::nullopt;
    }
    if (options.compare && options.record) {
        error = "--record and --compare are separate runs; give one of them";
        return std::nullopt;
    }
    // Without an explicit --format the default passes. The default format is known by its address,
    // html by its name; the comparison has just these two ways to write its result.
    if (options.compare && options.formatGiven && options.format != &TraceFormats::byDefault() &&
        std::string_view(options.format->name) != "html") {
        error = "--compare prints the differences as text or as an html page; it takes no other --format";
        return std::nullopt;
    }
    return options;
}

}  // namespace pellar::host
