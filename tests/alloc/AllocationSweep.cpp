// The allocation sweep: for every inbound call of a whole panel session (initialize,
// each message, finalize) and every allocation N the applet makes during that call (its
// own, and on Linux libxml2's; on Windows the COM XML service's are out of reach), a
// child process runs the call with allocation N failing, then the same call again
// without failure. The rule it checks: the failing call either gives
// exactly what a clean run gives, or ends with the entry point's out-of-memory line and
// answer after what a clean run gives up to there; the call after it is answered as in
// a clean run (from the state before the failing call or after it); nothing is written
// to stdout or stderr; nothing crashes, hangs or leaks (LeakSanitizer, where built in).
//
// Prints a table of points and outcomes per call; fails when any point breaks the rule.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "AllocationHooks.h"
#include "ChildProcess.h"
#include "PellarAppBL/PellarAppBL.h"
#include "SweepHost.h"
#include "kit/TemporaryFolder.h"

namespace pellar::alloc {
namespace {

// More points than any call makes: the sweep of a call stops there.
constexpr long maxPoints = 100000;

struct Step {
    std::string label;
    std::function<std::string()> call;  // the entry point's call; its answer as the transcript shows it
};

const char16_t *launchText() {
    return u"<CommandLineArguments><appletID>PellarAppBL</appletID><appletVersion>2.0</appletVersion>"
           u"<appletInstanceID>inst-1</appletInstanceID><appletDIR>C:\\Apps\\Pellview</appletDIR>"
           u"</CommandLineArguments>";
}

std::string message(const char16_t *name, const char16_t *payload) {
    MessageRecord record{};
    record.version = PELLARAPPBL_RECORD_VERSION;
    record.receiverKind = u"Applet";
    record.receiverAppletID = u"PellarAppBL";
    record.receiverAppletVersion = u"2.0";
    record.receiverAppletInstanceID = u"inst-1";
    record.senderAppletID = u"Pellview_UI";
    record.senderAppletVersion = u"1.0";
    record.senderAppletInstanceID = u"ui-1";
    record.messageName = name;
    record.payload = payload;
    record.hostFlag1 = 1;
    record.extensionText = u"";
    FreeStringCallback freeSlot = nullptr;
    const char16_t *answer = processMessage(&record, &freeSlot);
    disarm();
    std::string shownAnswer = "answer [" + shown(answer) + "] " + (freeSlot != nullptr ? "freed" : "static");
    if (freeSlot != nullptr) {
        freeSlot(answer);
    }
    return shownAnswer;
}

std::string answerOf(int result) {
    disarm();
    return "answer " + std::to_string(result);
}

const char16_t *const panelContext =
    u"<user-context><feature-response><feature-entry id=\"com.zorvex.oobe.zhd.v1.pellarPanelVisible\" "
    u"state=\"true\"/></feature-response></user-context>";
const char16_t *const hiddenContext =
    u"<user-context><feature-response><feature-entry id=\"com.zorvex.oobe.zhd.v1.pellarPanelVisible\" "
    u"state=\"false\"/></feature-response></user-context>";

// A panel session: start-up, bring-up, the user's context, the UI's actions (opened, no
// network, proxy credentials, one in a payload with a default namespace), the messages
// that read nothing, a sign-out and a second bring-up, the end.
std::vector<Step> session() {
    return {
        {"initialize", [] { return answerOf(initialize(launchText(), &sweepCallbacks())); }},
        {"ShowView", [] { return message(u"ShowView", u"<data/>"); }},
        {"Init", [] { return message(u"Init", u"<data/>"); }},
        {"UserContextData", [] { return message(u"UserContextData", panelContext); }},
        {"search",
         [] {
             setJumpCode(0);
             return message(u"HandleMessageFromUI",
                            u"<data><message>openSearchURL</message><queryData>cats</queryData></data>");
         }},
        {"search no-network",
         [] {
             setJumpCode(66);
             return message(u"HandleMessageFromUI",
                            u"<data xmlns=\"urn:ui\"><message>openSearchURL</message><queryData>hills</queryData>"
                            u"<targetURL>https://pellar.zorvex.example/other</targetURL></data>");
         }},
        {"search proxy",
         [] {
             setJumpCode(190);
             return message(u"HandleMessageFromUI",
                            u"<data><message>openSearchURL</message><queryData>lakes</queryData>"
                            u"<shouldPellarHandleAnalytics>false</shouldPellarHandleAnalytics></data>");
         }},
        {"learn-more",
         [] {
             setJumpCode(0);
             return message(u"HandleMessageFromUI", u"<data><message>openLearnMoreURL</message></data>");
         }},
        {"UI not XML", [] { return message(u"HandleMessageFromUI", u"<data><message>openSearchURL</data>"); }},
        {"unknown message", [] { return message(u"NoSuchMessage", u"<data/>"); }},
        {"context broadcast", [] { return message(u"zhdc.app.UserContextData", hiddenContext); }},
        {"DumpUILogs", [] { return message(u"DumpUILogs", u"<xmldata><logInfo>ui line</logInfo></xmldata>"); }},
        {"OnUIQuit", [] { return message(u"OnUIQuit", u"<data/>"); }},
        {"SigningOut", [] { return message(u"SigningOut", u"<data/>"); }},
        {"Init again", [] { return message(u"Init", u"<data/>"); }},
        {"finalize", [] { return answerOf(finalize(u"<data/>")); }},
    };
}

// One run of a step: armed (failAt > 0) or clean. The transcript of the call.
struct Run {
    std::string transcript;
    bool reached = false;
};

Run runStep(const Step &step, long failAt) {
    takeTranscript();
    arm(failAt);
    const std::string answer = step.call();
    Run run;
    run.reached = disarm();
    record(answer);
    run.transcript = takeTranscript();
    return run;
}

std::vector<std::string> linesOf(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The entry point's out-of-memory ending: its line, then its fallback answer, after
// lines that a clean run gives in the same order.
bool endsOutOfMemory(const std::string &failed, const std::string &clean, const std::string &label) {
    const auto lines = linesOf(failed);
    const auto cleanLines = linesOf(clean);
    if (lines.size() < 2) {
        return false;
    }
    const std::string &answer = lines.back();
    const bool fallback =
        label == "initialize" || label == "finalize" ? answer == "answer 0" : answer == "answer [] static";
    const std::string &line = lines[lines.size() - 2];
    if (!fallback || line.rfind("log 40 ", 0) != 0 || line.find(" failed: out of memory") == std::string::npos) {
        return false;
    }
    for (std::size_t index = 0; index + 2 < lines.size(); ++index) {
        if (index >= cleanLines.size() || lines[index] != cleanLines[index]) {
            return false;
        }
    }
    return true;
}

enum Outcome { absorbed, outOfMemory, wrongAnswer, laterWrong, printed, crashed, leaked, outcomeCount };
const char *const outcomeNames[outcomeCount] = {"absorbed",      "out of memory", "wrong answer", "next wrong",
                                                "stdout/stderr", "crash/hang",    "leak"};

// The platform's XML service may print diagnostics of its own (it does under wine, for
// some texts the applet hands it, and only when its process ends), in a clean run as
// much as in a failing one: a line that the clean run's child prints too is the
// service's, not the point's.
struct CleanRun {
    std::string first;
    std::string second;
    std::string printed;
};

// A point's report as the child sends it: whether the failing allocation was reached,
// whether the leak check found a leak, then the failing call's transcript and the next
// call's.
struct PointRun {
    bool reached = false;
    bool leak = false;
    std::string failed;
    std::string again;
};

const std::vector<Step> &steps() {
    static const std::vector<Step> all = session();
    return all;
}

}  // namespace

std::string pointReport(const PointJob &job) {
    const Step &step = steps().at(static_cast<std::size_t>(job.step));
    const Run failed = runStep(step, job.failAt);
    const Run again = runStep(step, 0);
    const bool leak = failed.reached && leaksFound();
    return std::string(failed.reached ? "R" : "-") + (leak ? "K" : "-") + " " +
           std::to_string(failed.transcript.size()) + "\n" + failed.transcript + again.transcript;
}

namespace {

// False when the report is cut short (the child died writing it).
bool parsed(const std::string &report, PointRun &run) {
    const std::size_t header = report.find('\n');
    unsigned long size = 0;
    if (header == std::string::npos || report.size() < 3 || std::sscanf(report.c_str() + 2, "%lu", &size) != 1 ||
        report.size() < header + 1 + size) {
        return false;
    }
    run.reached = report[0] == 'R';
    run.leak = report[1] == 'K';
    run.failed = report.substr(header + 1, size);
    run.again = report.substr(header + 1 + size);
    return true;
}

// A point's outcome: done (the call makes fewer allocations), or its flags and, for a
// wrong one, the transcripts.
struct ChildReport {
    bool done = false;
    bool flags[outcomeCount] = {};
    std::string detail;
};

// True when the point's child printed a line that the clean run's child does not (each
// replays the same calls first, where it must).
bool printsOfItsOwn(const std::string &text, const std::string &clean) {
    const auto cleanLines = linesOf(clean);
    for (const std::string &line : linesOf(text + "\n")) {
        if (!line.empty() && std::find(cleanLines.begin(), cleanLines.end(), line) == cleanLines.end()) {
            return true;
        }
    }
    return false;
}

ChildReport sweepPoint(int index, long failAt, const CleanRun &cleanRun, std::string &printedText) {
    const Step &step = steps()[static_cast<std::size_t>(index)];
    const ChildResult child = runChild({index, failAt});
    printedText = child.printed;
    ChildReport result;
    PointRun run;
    if (!child.ending.empty() || !parsed(child.report, run)) {
        result.flags[crashed] = true;
        result.detail = child.ending.empty() ? "report cut short" : child.ending;
        return result;
    }
    if (!run.reached) {
        result.done = true;
        return result;
    }
    const bool same = run.failed == cleanRun.first;
    const bool oom = !same && endsOutOfMemory(run.failed, cleanRun.first, step.label);
    const bool nextRight = run.again == cleanRun.first || run.again == cleanRun.second;
    result.flags[same ? absorbed : oom ? outOfMemory : wrongAnswer] = true;
    result.flags[laterWrong] = !nextRight;
    result.flags[printed] = printsOfItsOwn(child.printed, cleanRun.printed);
    result.flags[leaked] = run.leak;
    if (!same && !oom) {
        result.detail += "failing call:\n" + run.failed;
    }
    if (!nextRight) {
        result.detail += "next call:\n" + run.again;
    }
    if ((!same && !oom) || !nextRight) {
        result.detail += "clean call:\n" + cleanRun.first;
    }
    return result;
}

// The call's transcript in a clean run, that of the same call once more, and what the
// two printed.
CleanRun cleanRunOf(int index) {
    const ChildResult child = runChild({index, 0});
    PointRun run;
    if (!child.ending.empty() || !parsed(child.report, run)) {
        std::printf("-- %s: the clean run did not end (%s)\n", steps()[static_cast<std::size_t>(index)].label.c_str(),
                    child.ending.c_str());
        std::exit(1);
    }
    return {run.failed, run.again, child.printed};
}

// Which points of each call are swept: every one up to dense, then every every-th. A
// Windows child is a new process under wine, some 0.15 s each: there the test sweeps a
// part, and a full sweep is the program's run without --sparse.
struct Coverage {
    long dense = maxPoints;
    long every = 1;

    long after(long failAt) const { return failAt < dense ? failAt + 1 : failAt + every; }
};

int sweep(const Coverage &coverage) {
    if (coverage.dense < maxPoints) {
        std::printf("swept: allocations 1 to %ld of each call, then one in %ld\n", coverage.dense, coverage.every);
    }
    std::printf("%-18s %7s", "call", "points");
    for (const char *name : outcomeNames) {
        std::printf(" %13s", name);
    }
    std::printf("\n");
    long broken = 0;
    long totalPoints = 0;
    std::vector<std::string> serviceLines;
    // PELLAR_SWEEP_ONLY=label:N runs that one point alone and shows where its failing
    // allocation is made.
    const char *only = std::getenv("PELLAR_SWEEP_ONLY");
    const std::string onlyPoint = only != nullptr ? only : "";
    for (int index = 0; index < static_cast<int>(steps().size()); ++index) {
        const Step &step = steps()[static_cast<std::size_t>(index)];
        const CleanRun cleanRun = cleanRunOf(index);
        if (onlyPoint.rfind(step.label + ":", 0) == 0) {
            static char trace[] = "PELLAR_SWEEP_TRACE=1";
            putenv(trace);
            std::string printedText;
            const ChildReport point =
                sweepPoint(index, std::stol(onlyPoint.substr(step.label.size() + 1)), cleanRun, printedText);
            std::printf("%s\nprinted:\n%s\n", point.detail.c_str(), printedText.c_str());
            return 1;
        }
        if (!onlyPoint.empty()) {
            // The calls before the named one only bring the session to its state.
            runStep(step, 0);
            continue;
        }
        long counts[outcomeCount] = {};
        long points = 0;
        int shownDetails = 0;
        for (long failAt = 1;; failAt = coverage.after(failAt)) {
            std::string printedText;
            const ChildReport point = sweepPoint(index, failAt, cleanRun, printedText);
            if (point.done) {
                break;
            }
            ++points;
            bool bad = false;
            for (int outcome = 0; outcome < outcomeCount; ++outcome) {
                counts[outcome] += point.flags[outcome] ? 1 : 0;
                bad = bad || (outcome >= wrongAnswer && point.flags[outcome]);
            }
            if (bad) {
                ++broken;
                if (shownDetails++ < 3 && std::getenv("PELLAR_SWEEP_QUIET") == nullptr) {
                    std::fprintf(stdout, "-- %s, allocation %ld: %s%s%s\n", step.label.c_str(), failAt,
                                 point.detail.c_str(), printedText.empty() ? "" : "printed:\n", printedText.c_str());
                }
            }
            if (failAt >= maxPoints) {
                std::printf("-- %s: more than %ld allocation points\n", step.label.c_str(), maxPoints);
                ++broken;
                break;
            }
        }
        totalPoints += points;
        std::printf("%-18s %7ld", step.label.c_str(), points);
        for (const long count : counts) {
            std::printf(" %13ld", count);
        }
        std::printf("\n");
        for (const std::string &line : linesOf(cleanRun.printed)) {
            if (std::find(serviceLines.begin(), serviceLines.end(), line) == serviceLines.end()) {
                serviceLines.push_back(line);
            }
        }
        std::fflush(stdout);
        // The session goes on from the clean state.
        const Run clean = runStep(step, 0);
        if (clean.transcript != cleanRun.first) {
            std::printf("-- %s: the call run cleanly in the session differs from its clean run in a child\n",
                        step.label.c_str());
            ++broken;
        }
    }
    for (const std::string &line : serviceLines) {
        std::printf("-- printed in clean runs too, by the XML service, not counted: %s\n", line.c_str());
    }
    std::printf("%ld allocation points swept, %ld breaking the rule\n", totalPoints, broken);
    return broken == 0 ? 0 : 1;
}

// One point run on its own, as a Windows sweep starts its children: the session's calls
// before the point's run cleanly, then the point's report goes to the report file.
int runPoint(char **argv) {
    const PointJob job{std::stoi(argv[3]), std::stol(argv[4])};
    setConfigPath(argv[5]);
    for (int index = 0; index < job.step; ++index) {
        runStep(steps()[static_cast<std::size_t>(index)], 0);
    }
    const std::string report = pointReport(job);
    std::ofstream(argv[6], std::ios::binary) << report;
    return 0;
}

}  // namespace
}  // namespace pellar::alloc

// tests_alloc FOLDER [--sparse DENSE EVERY]: the sweep, its files in FOLDER; with
// --sparse, allocations 1 to DENSE of each call and then every EVERY-th.
// tests_alloc FOLDER --point STEP N CONFIG REPORT: one point, started by the sweep.
int main(int argc, char **argv) {
    using namespace pellar::alloc;
    installLibraryHooks();
    if (argc == 7 && std::string(argv[2]) == "--point") {
        return runPoint(argv);
    }
    // The sweep's files in a folder of its own in FOLDER, gone when the sweep ends.
    const pellar::kit::TemporaryFolder temporary(
        "sweep", argc > 1 ? std::filesystem::path(argv[1]) : std::filesystem::temp_directory_path());
    const std::string folder = temporary.path().string();
    const std::string config = temporary.file("config.xml").string();
    std::ofstream(config, std::ios::binary)
        << "<HXConfig><config><namespace name=\"com.zorvex.zhdc.pellar\">"
           "<string name=\"SearchUrl\">https://pellar.zorvex.example/search</string></namespace></config></HXConfig>";
    setConfigPath(config);
    setChildFiles(folder, config);
    std::fflush(nullptr);
    Coverage coverage;
    if (argc == 5 && std::string(argv[2]) == "--sparse") {
        coverage.dense = std::max(1L, std::stol(argv[3]));
        coverage.every = std::max(1L, std::stol(argv[4]));
    }
    return sweep(coverage);
}
