/*
 * Parses the arguments of validate, then takes one of four ways: print the help, list the promises
 * and checks, serve a single check as a child process, or run the selected checks and report on
 * them. The message reference compiled into the program feeds both the check table and the promise
 * list. Each selected check goes through CheckProcess::run, its result becomes a row of one
 * Report, and the chosen format writes that report at the end. Help and listing come before a
 * library is looked for, so they work without one.
 */
#include "validate/ValidateCommand.h"

#include <PellarAppBL/PellarAppBL.h>
#include <chrono>
#include <fstream>
#include <iostream>

#include "files/FileProblem.h"
#include "kit/AppletLibrary.h"
#include "kit/ExitStatus.h"
#include "kit/Utf.h"
#include "validate/CheckProcess.h"
#include "validate/CheckTable.h"
#include "validate/EmbeddedDocuments.h"
#include "validate/HtmlReport.h"
#include "validate/PayloadSchemas.h"
#include "validate/PlatformFacts.h"
#include "validate/PromiseTable.h"
#include "validate/Report.h"
#include "validate/ValidateOptions.h"

namespace pellar::validate {

namespace {

using kit::ExitStatus;

std::string referenceText() {
    for (const EmbeddedDocument &document : embeddedDocuments()) {
        if (std::string(document.name) == "messages.md") {
            return document.text();
        }
    }
    return {};
}

document::MessageDocument compiledDocument() {
    return document::MessageDocument::fromText(referenceText(), "messages.md");
}

// Markdown's links as their text: "[header](../include/...)" reads "header".
std::string plainText(std::string text) {
    // Each round drops the brackets and target of one link: in "a [b](c) d" open is 2, middle 4
    // and close 7, which leaves "a b d". The search goes on from open, where the label now begins.
    // A bracket that no complete link follows ends the loop, and the rest stays as written.
    for (auto open = text.find('['); open != std::string::npos; open = text.find('[', open)) {
        const auto middle = text.find("](", open);
        const auto close = middle == std::string::npos ? middle : text.find(')', middle);
        if (close == std::string::npos) {
            break;
        }
        text = text.substr(0, open) + text.substr(open + 1, middle - open - 1) + text.substr(close + 1);
    }
    return text;
}

const char *profileName(Profile profile) { return profile == Profile::contract ? "contract" : "applet"; }

// The parameter every is the table before --profile narrowed it. Promises are held against that
// one, so a promise whose check the profile leaves out is not told as having none in this build.
void list(const std::vector<Check> &checks, const ValidateOptions &options, const std::vector<Promise> &promises,
          const std::vector<Check> &every) {
    int listed = 0;
    for (const Check &check : checks) {
        if (!options.selects(check.name)) {
            continue;
        }
        ++listed;
        std::cout << check.name << " (" << profileName(check.profile) << ")\n    " << check.proves << '\n';
        for (const Promise &promise : promises) {
            if (promise.names(check.name)) {
                std::cout << "    promise: " << plainText(promise.text) << " (" << plainText(promise.where) << ")\n";
            }
        }
    }
    for (const Promise *promise : PromiseTable::unchecked(promises, every)) {
        std::cout << "promise without a check in this build: " << plainText(promise->text) << " (names "
                  << promise->check << ")\n";
    }
    std::cout << promises.size() << " promises, " << listed << " checks\n";
}

// The library loads with its three entry points, or the reason why not is told in the
// words of the host's other modes.
bool loads(const std::filesystem::path &library) {
    std::string error;
    if (kit::AppletLibrary::load(library, error) == nullptr) {
        std::cerr << "pellview-host: " << error << '\n';
        return false;
    }
    return true;
}

// What the run was about: the versions, and where it ran.
std::vector<std::pair<std::string, std::string>> properties(const std::filesystem::path &library) {
    const std::string header = std::to_string(PELLARAPPBL_VERSION_MAJOR) + "." +
                               std::to_string(PELLARAPPBL_VERSION_MINOR) + "." +
                               std::to_string(PELLARAPPBL_VERSION_PATCH);
    const std::string recorded = PlatformFacts::fileVersion(library);
    std::vector<std::pair<std::string, std::string>> facts{
        {"pellview-host.version", PELLVIEW_VERSION},
        {"library.version", recorded.empty() ? "not recorded in the file" : recorded},
        {"header.version", header},
        {"platform", PlatformFacts::platform()},
    };
    if (const std::string wine = PlatformFacts::wineVersion(); !wine.empty()) {
        facts.emplace_back("wine.version", wine);
    }
    return facts;
}

Report runChecks(const std::vector<Check> &checks, const ValidateOptions &options, const CheckContext &context) {
    Report report;
    report.library = kit::pathToUtf8(context.library);
    report.properties = properties(context.library);
    report.timeLimitSeconds = context.timeLimitSeconds;
    for (const Check &check : checks) {
        if (!options.selects(check.name)) {
            continue;
        }
        // Measured around the whole call, so the seconds include starting the child process and
        // waiting for its end.
        const auto start = std::chrono::steady_clock::now();
        CheckResult result = CheckProcess::run(check, context);
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        report.rows.push_back({check.name, check.proves, result, profileName(check.profile)});
    }
    return report;
}

int validate(const ValidateOptions &options, const std::vector<Check> &checks, const CheckContext &context) {
    std::ofstream file;
    // Opened before the first check runs, so a path that cannot be written is told at once and not
    // after a long run. Opening also empties an existing file, which stays empty when a later step
    // returns early.
    if (options.output) {
        file.open(*options.output, std::ios::binary);
        if (!file) {
            std::cerr << "pellview-host: cannot write " << kit::pathToUtf8(*options.output) << ": "
                      << host::FileProblem::whyUnwritable(*options.output) << '\n';
            return ExitStatus::usageError;
        }
    }
    // Tried once up front: a library that does not load gives its own exit status here instead of
    // one failing row per check.
    if (!loads(context.library)) {
        return ExitStatus::libraryError;
    }
    const Report report = runChecks(checks, options, context);
    // An empty report holds no failing row, so without this test a mistyped --only would end as
    // passed.
    if (report.rows.empty()) {
        std::cerr << "pellview-host: no check matches; pellview-host validate --list names them\n";
        return ExitStatus::usageError;
    }
    options.format->write(report, options.output ? static_cast<std::ostream &>(file) : std::cout);
    // The summary goes to the standard output only when the report went to a file, so a report
    // written there is not followed by a line foreign to its format.
    if (options.output) {
        std::cout << report.summary() << '\n';
    }
    return report.failing() == 0 ? ExitStatus::passed : ExitStatus::failed;
}

}  // namespace

int ValidateCommand::run(const std::vector<std::string> &arguments,
                         const std::optional<std::filesystem::path> &defaultLibrary) {
    std::string error;
    const auto options = ValidateOptions::parse(arguments, error);
    if (!options) {
        std::cerr << "pellview-host validate: " << error << "\n(pellview-host validate --help tells the options)\n";
        return ExitStatus::usageError;
    }
    if (options->help) {
        std::cout << ValidateOptions::usage();
        return ExitStatus::passed;
    }
    const document::MessageDocument document = compiledDocument();
    if (!document.error().empty()) {
        std::cerr << "pellview-host validate: the compiled-in message reference: " << document.error() << '\n';
        return ExitStatus::failed;
    }
    const std::vector<Check> every = CheckTable::all(document);
    std::vector<Check> checks = every;
    // The child is asked for one check by name and searches the whole table, so a profile given
    // beside --run-check cannot hide that check from it.
    if (options->contractOnly && !options->runCheck) {
        std::erase_if(checks, [](const Check &check) { return check.profile != Profile::contract; });
    }
    if (options->list) {
        list(checks, *options, PromiseTable::fromDocument(referenceText()), every);
        return ExitStatus::passed;
    }
    const auto library = options->library ? options->library : defaultLibrary;
    if (!library) {
        std::cerr << "pellview-host: no applet library found beside the program; give one: pellview-host validate "
                     "LIBRARY\n";
        return ExitStatus::libraryError;
    }
    const PayloadSchemas schemas;
    // The path is made absolute and cleaned by text alone: ./a/../b.so given in /w becomes
    // /w/b.so. Symbolic links are not resolved.
    const CheckContext context{std::filesystem::absolute(*library).lexically_normal(), document, schemas,
                               options->timeLimitSeconds};
    // The name must be equal here; the patterns of --only and --skip play no part. A name that the
    // table does not hold ends as a usage error.
    if (options->runCheck) {
        for (const Check &check : checks) {
            if (check.name == *options->runCheck) {
                return CheckProcess::serveAsChild(check, context);
            }
        }
        return ExitStatus::usageError;
    }
    return validate(*options, checks, context);
}

}  // namespace pellar::validate
