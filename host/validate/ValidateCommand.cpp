#include "ValidateCommand.h"

#include <chrono>
#include <fstream>
#include <iostream>

#include "CheckProcess.h"
#include "CheckTable.h"
#include "EmbeddedDocuments.h"
#include "HtmlReport.h"
#include "PayloadSchemas.h"
#include "Report.h"
#include "ValidateOptions.h"
#include "kit/AppletLibrary.h"
#include "kit/Utf.h"

namespace pellar::validate {

namespace {

enum ExitStatus { passed = 0, failed = 1, usageError = 2, libraryError = 3 };

document::MessageDocument compiledDocument() {
    for (const EmbeddedDocument &document : embeddedDocuments()) {
        if (std::string(document.name) == "messages.md") {
            return document::MessageDocument::fromText(document.text(), "messages.md");
        }
    }
    return document::MessageDocument::fromText("", "messages.md");
}

void list(const std::vector<Check> &checks, const ValidateOptions &options) {
    for (const Check &check : checks) {
        if (options.selects(check.name)) {
            std::cout << check.name << "\n    " << check.proves << '\n';
        }
    }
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

Report runChecks(const std::vector<Check> &checks, const ValidateOptions &options, const CheckContext &context) {
    Report report;
    report.library = kit::pathToUtf8(context.library);
    report.timeLimitSeconds = context.timeLimitSeconds;
    for (const Check &check : checks) {
        if (!options.selects(check.name)) {
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        CheckResult result = CheckProcess::run(check, context);
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        report.rows.push_back({check.name, check.proves, result});
    }
    return report;
}

void write(const Report &report, ValidateOptions::Format format, std::ostream &out) {
    switch (format) {
        case ValidateOptions::Format::jsonl:
            JsonlReport::write(report, out);
            break;
        case ValidateOptions::Format::junit:
            JunitReport::write(report, out);
            break;
        case ValidateOptions::Format::text:
            TextReport::write(report, out);
            break;
        case ValidateOptions::Format::html:
            HtmlReport::write(report, out);
            break;
    }
}

int validate(const ValidateOptions &options, const std::vector<Check> &checks, const CheckContext &context) {
    std::ofstream file;
    if (options.output) {
        file.open(*options.output, std::ios::binary);
        if (!file) {
            std::cerr << "pellview-host: cannot write " << kit::pathToUtf8(*options.output) << '\n';
            return usageError;
        }
    }
    if (!loads(context.library)) {
        return libraryError;
    }
    const Report report = runChecks(checks, options, context);
    if (report.rows.empty()) {
        std::cerr << "pellview-host: no check matches; pellview-host validate --list names them\n";
        return usageError;
    }
    write(report, options.format, options.output ? static_cast<std::ostream &>(file) : std::cout);
    if (options.output) {
        std::cout << report.summary() << '\n';
    }
    return report.count(Verdict::failed) == 0 ? passed : failed;
}

}  // namespace

int ValidateCommand::run(const std::vector<std::string> &arguments,
                         const std::optional<std::filesystem::path> &defaultLibrary) {
    std::string error;
    const auto options = ValidateOptions::parse(arguments, error);
    if (!options) {
        std::cerr << "pellview-host validate: " << error << "\n(pellview-host validate --help tells the options)\n";
        return usageError;
    }
    if (options->help) {
        std::cout << ValidateOptions::usage();
        return passed;
    }
    const document::MessageDocument document = compiledDocument();
    if (!document.error().empty()) {
        std::cerr << "pellview-host validate: the compiled-in message reference: " << document.error() << '\n';
        return failed;
    }
    const std::vector<Check> checks = CheckTable::all(document);
    if (options->list) {
        list(checks, *options);
        return passed;
    }
    const auto library = options->library ? options->library : defaultLibrary;
    if (!library) {
        std::cerr << "pellview-host: no applet library found beside the program; give one: pellview-host validate "
                     "LIBRARY\n";
        return libraryError;
    }
    const PayloadSchemas schemas;
    const CheckContext context{std::filesystem::absolute(*library), document, schemas, options->timeLimitSeconds};
    if (options->runCheck) {
        for (const Check &check : checks) {
            if (check.name == *options->runCheck) {
                return CheckProcess::serveAsChild(check, context);
            }
        }
        return usageError;
    }
    return validate(*options, checks, context);
}

}  // namespace pellar::validate
