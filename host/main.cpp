// pellview-host: the reference host of the PellarAppBL applet.
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <system_error>
#include <tuple>

#include "cli/HostOptions.h"
#include "compare/ComparePage.h"
#include "compare/StepTraceCollector.h"
#include "compare/TraceComparison.h"
#include "files/FileProblem.h"
#include "kit/AppletLibrary.h"
#include "kit/DynamicLibrary.h"
#include "kit/ExitStatus.h"
#include "kit/PrivateAppletCopy.h"
#include "kit/Utf.h"
#include "record/SessionRecorder.h"
#include "run/SessionRunner.h"
#include "session/DefaultSession.h"
#include "session/SessionReader.h"
#include "trace/Trace.h"
#include "trace/TraceFanOut.h"
#include "trace/TraceKeeper.h"
#include "trace/formats/QuietTraceWriter.h"
#include "validate/SentPayloadCheck.h"
#include "validate/ValidateCommand.h"

using namespace pellar::host;
namespace kit = pellar::kit;
using pellar::kit::ExitStatus;
using enum pellar::kit::ExitStatus;

namespace {

// The first of the places, relative to the program's own folder, that exists. The
// program holds no path of the machine it was built on: installed, the library and
// the sample folder lie where the installation put them beside it; in the build tree
// the library lies where the build put it and the build copied the sample folder to
// the place the installation uses.
std::optional<std::filesystem::path> besideProgram(std::initializer_list<const char *> places) {
    std::filesystem::path program = pellar::kit::executablePath();
    if (program.empty()) {
        return std::nullopt;
    }
    std::error_code ignored;
    for (const char *place : places) {
        std::filesystem::path candidate = program.parent_path() / kit::pathFromUtf8(place);
        if (std::filesystem::exists(candidate, ignored)) {
            return candidate.lexically_normal();
        }
    }
    return std::nullopt;
}

// What every run needs: the session, the library, the sample folder.
struct Setup {
    Session session;
    std::filesystem::path library;
    HostEnvironment environment;
};

std::optional<Session> readSession(const HostOptions &options) {
    std::vector<std::string> errors;
    std::optional<Session> session;
    if (options.sessionFromStandardInput) {
        session = SessionReader::readStandardInput(errors);
    } else if (options.session) {
        session = SessionReader::readFile(*options.session, errors);
    } else {
        session = SessionReader::read(defaultSessionText(), "default session", errors);
    }
    for (const auto &e : errors) {
        std::cerr << "pellview-host: " << e << '\n';
    }
    return session;
}

int environmentOf(const HostOptions &options, HostEnvironment &environment) {
    environment.payloadProblem = pellar::validate::SentPayloadCheck::problemOf;
    auto examples = besideProgram({PELLVIEW_EXAMPLES});
    std::error_code ignored;
    if (options.appletFolder) {
        environment.appletFolder = *options.appletFolder;
    } else if (examples) {
        environment.appletFolder = *examples / "Pellview";
    }
    if (environment.appletFolder.empty() || !std::filesystem::is_directory(environment.appletFolder, ignored)) {
        std::cerr << "pellview-host: the applet folder " << kit::pathToUtf8(environment.appletFolder)
                  << " does not exist; give one with --applet-folder DIR\n";
        return usageError;
    }
    if (options.localConfig) {
        if (!std::filesystem::is_regular_file(*options.localConfig, ignored)) {
            std::cerr << "pellview-host: the local configuration " << kit::pathToUtf8(*options.localConfig)
                      << " cannot be read: " << FileProblem::whyUnreadable(*options.localConfig)
                      << "; give one with --local-config FILE\n";
            return usageError;
        }
        environment.localConfig = std::filesystem::absolute(*options.localConfig, ignored);
    } else if (examples) {
        environment.localConfig = *examples / "LocalConfig.xml";
    }
    return passed;
}

int setUp(const HostOptions &options, Setup &setup) {
    auto session = readSession(options);
    if (!session) {
        return usageError;
    }
    setup.session = std::move(*session);
    auto library =
        options.library ? options.library : besideProgram({PELLVIEW_INSTALLED_LIBRARY, PELLVIEW_BUILD_LIBRARY});
    if (!library) {
        std::cerr << "pellview-host: no applet library found beside the program; give one with --library FILE\n";
        return libraryError;
    }
    setup.library = *library;
    return environmentOf(options, setup.environment);
}

// False, with the reason told, when the library file cannot be read at all: the user
// learns why (a folder given, no permission), where a loader would only say it failed.
bool readable(const std::filesystem::path &file) {
    std::error_code ignored;
    if (std::filesystem::is_regular_file(file, ignored)) {
        return true;
    }
    std::cerr << "pellview-host: cannot load the applet library " << kit::pathToUtf8(file) << ": "
              << FileProblem::whyUnreadable(file) << '\n';
    return false;
}

std::unique_ptr<pellar::kit::AppletLibrary> load(const std::filesystem::path &file) {
    if (!readable(file)) {
        return nullptr;
    }
    std::string error;
    auto library = pellar::kit::AppletLibrary::load(file, error);
    if (!library) {
        std::cerr << "pellview-host: " << error << '\n';
    }
    return library;
}

// The recorded session, written once the session has run.
int writeRecord(const HostOptions &options, const SessionRecorder &recorder) {
    std::ofstream file(*options.record, std::ios::binary);
    file << recorder.text(*options.record);
    file.close();
    if (!file) {
        std::cerr << "pellview-host: cannot write " << kit::pathToUtf8(*options.record) << ": "
                  << FileProblem::whyUnwritable(*options.record) << '\n';
        return usageError;
    }
    return passed;
}

// The --record file can be written: checked before the session runs, so that a
// mistake in its name does not cost a whole run. A probe file is removed again.
bool recordWritable(const HostOptions &options) {
    if (!options.record) {
        return true;
    }
    std::error_code ignored;
    const bool existed = std::filesystem::exists(*options.record, ignored);
    std::ofstream probe(*options.record, std::ios::binary | std::ios::app);
    const bool writable = static_cast<bool>(probe);
    probe.close();
    if (!writable) {
        std::cerr << "pellview-host: cannot write " << kit::pathToUtf8(*options.record) << ": "
                  << FileProblem::whyUnwritable(*options.record) << '\n';
    } else if (!existed) {
        std::filesystem::remove(*options.record, ignored);
    }
    return writable;
}

// The --output file, if one is given; false, with the reason told, when it cannot be
// written.
bool openOutput(const HostOptions &options, std::ofstream &file) {
    if (options.output) {
        file.open(*options.output, std::ios::binary);
        if (!file) {
            std::cerr << "pellview-host: cannot write " << kit::pathToUtf8(*options.output) << ": "
                      << FileProblem::whyUnwritable(*options.output) << '\n';
            return false;
        }
    }
    return true;
}

// A session run with the trace the options ask for.
int runSession(const HostOptions &options, Setup &setup) {
    auto library = load(setup.library);
    if (!library) {
        return libraryError;
    }
    std::ofstream file;
    if (!recordWritable(options) || !openOutput(options, file)) {
        return usageError;
    }
    std::ostream &out = options.output ? static_cast<std::ostream &>(file) : std::cout;
    std::unique_ptr<TraceWriter> format = options.format->make(out);
    QuietTraceWriter quiet(out);
    // --quiet keeps the terminal to warnings, failures and the outcome; a trace written
    // to a file is complete whatever the terminal shows. That summary reaches the
    // terminal also when the trace goes elsewhere: to a file, or as a diagram or JSON
    // lines on stdout that must stay what they are.
    QuietTraceWriter outcome(options.output ? std::cout : std::cerr);
    TraceFanOut both(*format, outcome);
    TraceWriter *writer = format.get();
    if (options.output || (!options.quiet && !options.format->showsOutcome)) {
        writer = &both;
    } else if (options.quiet) {
        writer = &quiet;
    }
    Trace trace(*writer);

    trace.sessionStart(setup.session.name, kit::pathToUtf8(setup.library),
                       kit::pathToUtf8(setup.environment.appletFolder));
    SessionRunner runner(*library, setup.environment, trace, options.strict);
    std::vector<std::u16string> volatileTexts{kit::pathToUtf16(setup.environment.appletFolder)};
    if (setup.environment.localConfig) {
        volatileTexts.push_back(kit::pathToUtf16(*setup.environment.localConfig));
    }
    SessionRecorder recorder(setup.session, volatileTexts);
    if (options.record) {
        runner.observe(&recorder);
    }
    bool ok = runner.run(setup.session);
    if (options.record) {
        int written = writeRecord(options, recorder);
        if (written != passed) {
            return written;
        }
    }
    return ok ? passed : failed;
}

// One run of the session on a fresh instance of the library, its trace kept by step: a
// private copy of the file, since loading the same file again would share the state of
// the first load. passed: whether the session passed on it.
int collect(const Setup &setup, const std::filesystem::path &library, bool strict, StepTraceCollector &collector,
            TraceKeeper &kept, bool &passed) {
    if (!readable(library)) {
        return libraryError;
    }
    pellar::kit::PrivateAppletCopy copy(library);
    if (!copy.loaded()) {
        std::cerr << "pellview-host: " << copy.error() << '\n';
        return libraryError;
    }
    TraceFanOut both(collector, kept);
    Trace trace(both);
    SessionRunner runner(*copy.library(), setup.environment, trace, strict);
    passed = runner.run(setup.session);
    return ExitStatus::passed;
}

int compareSession(const HostOptions &options, const Setup &setup) {
    StepTraceCollector first;
    StepTraceCollector second;
    TraceKeeper firstEvents;
    TraceKeeper secondEvents;
    bool firstPassed = false;
    bool secondPassed = false;
    for (auto [library, collector, kept, passed] :
         {std::tuple(setup.library, &first, &firstEvents, &firstPassed),
          std::tuple(*options.compare, &second, &secondEvents, &secondPassed)}) {
        int status = collect(setup, library, options.strict, *collector, *kept, *passed);
        if (status != ExitStatus::passed) {
            return status;
        }
    }
    std::ofstream file;
    if (!openOutput(options, file)) {
        return usageError;
    }
    std::ostream &out = options.output ? static_cast<std::ostream &>(file) : std::cout;
    // Both runs done, the two traces as one page with the runs side by side.
    const bool bothFailed = !firstPassed && !secondPassed;
    if (std::string_view(options.format->name) == "html") {
        auto firstBlocks = first.blocks();
        auto secondBlocks = second.blocks();
        bool equal =
            ComparePage::write(setup.session.name, {kit::pathToUtf8(setup.library), &firstEvents.events, &firstBlocks},
                               {kit::pathToUtf8(*options.compare), &secondEvents.events, &secondBlocks}, out);
        std::cout << (equal ? "the traces are equal" : "the traces differ")
                  << (bothFailed ? ", and both runs failed the session\n" : "\n");
        return equal && !bothFailed ? ExitStatus::passed : failed;
    }
    out << "pellview-host: " << setup.session.name << " on two libraries\n"
        << "- " << kit::pathToUtf8(setup.library) << '\n'
        << "+ " << kit::pathToUtf8(*options.compare) << '\n';
    bool equal = TraceComparison::compare(first.blocks(), second.blocks(), out);
    // Equal traces of two failed runs are no agreement worth a pass: both broke the
    // session the same way.
    if (bothFailed) {
        out << "both runs failed the session (run it on each library alone to see why)\n";
    }
    if (options.output) {
        std::cout << (equal ? "the traces are equal" : "the traces differ")
                  << (bothFailed ? ", and both runs failed the session\n" : "\n");
    }
    return equal && !bothFailed ? ExitStatus::passed : failed;
}

int run(const HostOptions &options) {
    Setup setup;
    int status = setUp(options, setup);
    if (status != passed) {
        return status;
    }
    return options.compare ? compareSession(options, setup) : runSession(options, setup);
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty() && arguments[0] == "validate") {
        return pellar::validate::ValidateCommand::run(
            {arguments.begin() + 1, arguments.end()},
            besideProgram({PELLVIEW_INSTALLED_LIBRARY, PELLVIEW_BUILD_LIBRARY}));
    }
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
