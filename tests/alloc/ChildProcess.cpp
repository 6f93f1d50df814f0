// A point's child through the kit's child-process runner. On POSIX the fork computes
// the point's report from the session's state in the parent and sends it back; on
// Windows the program starts itself with the point on its command line, replays the
// session's earlier calls and writes the report to the file the command line names.

#include "ChildProcess.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "kit/ChildProcess.h"

namespace pellar::alloc {

namespace {

std::string childFolder = ".";
std::string childConfig;
std::string childSession;

std::string contents(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// empty when the child exited with 0; else the time-out, the signal or exception, or
// the exit code.
std::string ending(const kit::ChildOutcome &outcome) {
    switch (outcome.ending) {
        case kit::ChildOutcome::Ending::finished:
            return "";
        case kit::ChildOutcome::Ending::timedOut:
            return "hang";
        case kit::ChildOutcome::Ending::crashed:
            return outcome.describe(static_cast<int>(childSeconds));
        case kit::ChildOutcome::Ending::exited:
            return "exit " + std::to_string(outcome.code);
        case kit::ChildOutcome::Ending::notStarted:
            break;
    }
    return "not started: " + outcome.problem;
}

}  // namespace

void setChildFiles(const std::string &folder, const std::string &config, const std::string &session) {
    childFolder = folder;
    childConfig = config;
    childSession = session;
}

ChildResult runChild(const PointJob &job) {
    const std::string reportPath = childFolder + "/pellar-sweep-report.txt";
    std::remove(reportPath.c_str());
    kit::ChildJob child;
    child.work = [job] { return pointReport(job); };
    // As the sweep's main reads a point: FOLDER --point SESSION STEP N CONFIG REPORT.
    child.arguments = {childFolder, "--point", childSession, std::to_string(job.step), std::to_string(job.failAt),
                       childConfig, reportPath};
    child.timeLimitSeconds = static_cast<int>(childSeconds);
    child.keepPrinted = true;
    const kit::ChildOutcome outcome = kit::ChildProcess::run(child);
    ChildResult result;
#ifdef _WIN32
    result.report = contents(reportPath);
    std::remove(reportPath.c_str());
#else
    (void)contents;
    result.report = outcome.text;
#endif
    result.printed = outcome.printed;
    result.ending = ending(outcome);
    return result;
}

}  // namespace pellar::alloc
