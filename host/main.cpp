// pellview-host: the reference host of the PellarAppBL applet.
#include "AppletLibrary.h"
#include "DefaultSession.h"
#include "DynamicLibrary.h"
#include "HostOptions.h"
#include "MermaidTraceWriter.h"
#include "QuietTraceWriter.h"
#include "SessionReader.h"
#include "SessionRunner.h"
#include "TextTraceWriter.h"
#include "Trace.h"
#include "TraceFanOut.h"
#include "Utf.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <system_error>

using namespace pellar::host;

namespace {

enum ExitStatus { passed = 0, failed = 1, usageError = 2, libraryError = 3 };

// Where the build or the installation put a file: beside the program as installed
// first, then where the build tree has it.
std::optional<std::filesystem::path> located(const char *installedRelative, const char *buildTree) {
    std::error_code ignored;
    std::filesystem::path program = executablePath();
    if (!program.empty()) {
        std::filesystem::path installed = program.parent_path() / pathFromUtf8(installedRelative);
        if (std::filesystem::exists(installed, ignored)) {
            return installed.lexically_normal();
        }
    }
    std::filesystem::path built = pathFromUtf8(buildTree);
    if (std::filesystem::exists(built, ignored)) {
        return built;
    }
    return std::nullopt;
}

std::optional<Session> readSession(const HostOptions &options) {
    std::vector<std::string> errors;
    auto session = options.session ? SessionReader::readFile(*options.session, errors)
                                   : SessionReader::read(defaultSessionText(), "default session", errors);
    for (const auto &e : errors) {
        std::cerr << "pellview-host: " << e << '\n';
    }
    return session;
}

int run(const HostOptions &options) {
    auto session = readSession(options);
    if (!session) {
        return usageError;
    }
    auto libraryPath = options.library ? options.library : located(PELLVIEW_INSTALLED_LIBRARY, PELLVIEW_BUILD_LIBRARY);
    if (!libraryPath) {
        std::cerr << "pellview-host: no applet library found beside the program or in the build tree; "
                     "give one with --library FILE\n";
        return libraryError;
    }
    auto examples = located(PELLVIEW_INSTALLED_EXAMPLES, PELLVIEW_SOURCE_EXAMPLES);
    HostEnvironment environment;
    if (options.appletFolder) {
        environment.appletFolder = *options.appletFolder;
    } else if (examples) {
        environment.appletFolder = *examples / "Pellview";
    }
    std::error_code ignored;
    if (environment.appletFolder.empty() || !std::filesystem::is_directory(environment.appletFolder, ignored)) {
        std::cerr << "pellview-host: the applet folder " << pathToUtf8(environment.appletFolder)
                  << " does not exist; give one with --applet-folder DIR\n";
        return usageError;
    }
    if (options.localConfig) {
        environment.localConfig = std::filesystem::absolute(*options.localConfig, ignored);
    } else if (examples) {
        environment.localConfig = *examples / "LocalConfig.xml";
    }

    std::string error;
    auto library = AppletLibrary::load(*libraryPath, error);
    if (!library) {
        std::cerr << "pellview-host: " << error << '\n';
        return libraryError;
    }

    std::ofstream file;
    if (options.output) {
        file.open(*options.output, std::ios::binary);
        if (!file) {
            std::cerr << "pellview-host: cannot write " << pathToUtf8(*options.output) << '\n';
            return usageError;
        }
    }
    std::ostream &out = options.output ? static_cast<std::ostream &>(file) : std::cout;
    TextTraceWriter text(out);
    MermaidTraceWriter mermaid(out);
    QuietTraceWriter quiet(out);
    TraceWriter &format = options.format == HostOptions::Format::mermaid ? static_cast<TraceWriter &>(mermaid)
                                                                          : static_cast<TraceWriter &>(text);
    // --quiet keeps the terminal to the outcome; a trace written to a file is complete
    // whatever the terminal shows. The outcome reaches the terminal also when the trace
    // goes elsewhere: to a file, or as a diagram on stdout that must stay a diagram.
    QuietTraceWriter outcome(options.output ? std::cout : std::cerr);
    TraceFanOut both(format, outcome);
    TraceWriter *writer = &format;
    if (options.output || (!options.quiet && options.format == HostOptions::Format::mermaid)) {
        writer = &both;
    } else if (options.quiet) {
        writer = &quiet;
    }
    Trace trace(*writer);

    trace.sessionStart(session->name, pathToUtf8(*libraryPath), pathToUtf8(environment.appletFolder));
    SessionRunner runner(*library, environment, trace);
    return runner.run(*session) ? passed : failed;
}

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    auto options = HostOptions::parse(arguments, error);
    if (!options) {
        std::cerr << "pellview-host: " << error << "\n(pellview-host --help tells the options)\n";
        return usageError;
    }
    if (options->help) {
        std::cout << HostOptions::usage();
        return passed;
    }
    if (options->version) {
        std::cout << "pellview-host " << PELLVIEW_VERSION << '\n';
        return passed;
    }
    if (options->printSession) {
        std::cout << defaultSessionText();
        return passed;
    }
    try {
        return run(*options);
    } catch (const std::exception &e) {
        std::cerr << "pellview-host: " << e.what() << '\n';
        return failed;
    }
}
