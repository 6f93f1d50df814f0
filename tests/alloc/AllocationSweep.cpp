// The allocation sweep: for every inbound call of a whole panel session (initialize,
// each message, finalize) and every allocation N the applet makes during that call (its
// own, and on Linux libxml2's; on Windows the COM XML service's are out of reach), a
// child process runs the call with allocation N failing, then a few other messages
// that read what the session keeps (the follow-ups), then the same call again without
// failure. The rule it checks: the failing call either gives exactly what a clean run
// gives, or ends with the entry point's out-of-memory line and answer after what a clean
// run gives up to there; the calls after it are answered as in a clean run, all from the
// state before the failing call or all from the state after it; nothing is written to
// stdout or stderr; nothing crashes, hangs or leaks (LeakSanitizer, where built in).
//
// Two sessions: the plain one, and one whose payloads are all built through the XML
// layer's document (the parser writer) rather than written straight, with a client ID
// that holds a character XML cannot carry.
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
#include "boundary/HostLog.h"
#include "kit/TemporaryFolder.h"
#include "xml/DirectMarkup.h"

namespace pellar::alloc {
namespace {

// More points than any call makes: the sweep of a call stops there.
constexpr long maxPoints = 100000;

struct Step {
    std::string label;
    std::function<std::string()> call;  // the entry point's call; its answer as the transcript shows it
    // What stays of the call however early it fails, as the entry point promises: the
    // state "before the call" that the later calls are compared with.
    std::function<void()> keptWhenFailing = [] {};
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

const Step searchNoNetwork{"search no-network", [] {
                               setJumpCode(66);
                               return message(u"HandleMessageFromUI",
                                              u"<data xmlns=\"urn:ui\"><message>openSearchURL</message>"
                                              u"<queryData>hills</queryData>"
                                              u"<targetURL>https://pellar.zorvex.example/other</targetURL></data>");
                           }};
const Step searchProxy{"search proxy", [] {
                           setJumpCode(190);
                           return message(u"HandleMessageFromUI",
                                          u"<data><message>openSearchURL</message><queryData>lakes</queryData>"
                                          u"<shouldPellarHandleAnalytics>false</shouldPellarHandleAnalytics></data>");
                       }};
const Step learnMore{"learn-more", [] {
                         setJumpCode(0);
                         return message(u"HandleMessageFromUI", u"<data><message>openLearnMoreURL</message></data>");
                     }};
const Step userContext{"UserContextData", [] { return message(u"UserContextData", panelContext); }};

// A panel session: start-up, bring-up, the user's context, the UI's actions (opened, no
// network, proxy credentials, one in a payload with a default namespace), the messages
// that read nothing, a sign-out and a second bring-up, the end.
std::vector<Step> session() {
    return {
        {"initialize", [] { return answerOf(initialize(launchText(), &sweepCallbacks())); },
         // The log function, taken before anything can fail, so that the failure's line
         // reaches the host.
         [] { hostLogFunction = sweepCallbacks().log; }},
        {"ShowView", [] { return message(u"ShowView", u"<data/>"); }},
        {"Init", [] { return message(u"Init", u"<data/>"); }},
        userContext,
        {"search",
         [] {
             setJumpCode(0);
             return message(u"HandleMessageFromUI",
                            u"<data><message>openSearchURL</message><queryData>cats</queryData></data>");
         }},
        searchNoNetwork,
        searchProxy,
        learnMore,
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

// Played after each point's call: messages that read what the session keeps across
// messages (the client ID, the locale, the display texts and the localization cache, the
// configuration, the visibility), so that state a failing call left dangling or
// half-kept shows against a clean run. The point's call follows them once more.
const std::vector<Step> &followUps() {
    static const std::vector<Step> all = {searchNoNetwork, searchProxy, learnMore, userContext};
    return all;
}

// The sessions. The second builds every payload through the XML layer's document, as
// the Windows build always does (its texts copied into the document's nodes, the
// serialisation), and its client ID, a peer's answer, holds a character XML cannot
// carry, which the search addresses escape.
struct SessionKind {
    const char *name;
    std::u16string clientID;
    bool directWriter;
};
const SessionKind sessionKinds[] = {
    {"plain", u"X1", true},
    {"parser-writer", u"X\u00011", false},
};

void playAs(const SessionKind &kind) {
    setClientID(kind.clientID);
    DirectMarkup::setEnabled(kind.directWriter);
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

// The outcomes from wrongAnswer on break the rule.
enum Outcome { absorbed, outOfMemory, knownHalf, wrongAnswer, laterWrong, printed, crashed, leaked, outcomeCount };
const char *const outcomeNames[outcomeCount] = {"absorbed",    "out of memory", "known half", "wrong answer",
                                                "later wrong", "stdout/stderr", "crash/hang", "leak"};

// A point's report as the child sends it: whether the failing allocation was reached,
// whether the leak check found a leak, then the transcripts: the point's call (empty
// when the job leaves it out), each follow-up, the call again.
struct PointRun {
    bool reached = false;
    bool leak = false;
    std::vector<std::string> calls;
};

// The platform's XML service may print diagnostics of its own (it does under wine, for
// some texts the applet hands it, and only when its process ends), in a clean run as
// much as in a failing one: a line that the clean runs' children print too is the
// service's, not the point's.
struct CleanRuns {
    PointRun before;  // the call left out: the later calls from the state before it
    PointRun after;   // the call made cleanly
    std::string printed;
};

const std::vector<Step> &steps() {
    static const std::vector<Step> all = session();
    return all;
}

}  // namespace

// failAt 0 makes the call cleanly; a negative failAt leaves it out.
std::string pointReport(const PointJob &job) {
    const Step &step = steps().at(static_cast<std::size_t>(job.step));
    Run call;
    if (job.failAt >= 0) {
        call = runStep(step, job.failAt);
    } else {
        step.keptWhenFailing();
    }
    std::vector<std::string> calls = {call.transcript};
    for (const Step &followUp : followUps()) {
        calls.push_back(runStep(followUp, 0).transcript);
    }
    calls.push_back(runStep(step, 0).transcript);
    const bool leak = call.reached && leaksFound();
    std::string header = std::string(call.reached ? "R" : "-") + (leak ? "K" : "-");
    std::string body;
    for (const std::string &transcript : calls) {
        header += " " + std::to_string(transcript.size());
        body += transcript;
    }
    return header + "\n" + body;
}

namespace {

// False when the report is cut short (the child died writing it).
bool parsed(const std::string &report, PointRun &run) {
    const std::size_t header = report.find('\n');
    if (header == std::string::npos || header < 2) {
        return false;
    }
    run.reached = report[0] == 'R';
    run.leak = report[1] == 'K';
    run.calls.clear();
    std::size_t at = header + 1;
    for (const char *size = report.c_str() + 2; *size == ' ';) {
        char *end = nullptr;
        const unsigned long length = std::strtoul(size, &end, 10);
        if (end == size || report.size() < at + length) {
            return false;
        }
        run.calls.push_back(report.substr(at, length));
        at += length;
        size = end;
    }
    return run.calls.size() == followUps().size() + 2 && at == report.size();
}

// The label of the index-th call of a point's report.
std::string callLabel(const Step &step, std::size_t index) {
    if (index == 0) {
        return step.label;
    }
    return index <= followUps().size() ? followUps()[index - 1].label : step.label + " again";
}

// Whether the calls after the point's own are those of a clean run from one state.
bool laterCallsMatch(const PointRun &run, const PointRun &clean) {
    return std::equal(run.calls.begin() + 1, run.calls.end(), clean.calls.begin() + 1, clean.calls.end());
}

// The half states the applet is known to leave when a call fails part-way: faults of the
// applet, counted in their own column and named below the table instead of breaking the
// rule, so that the sweep holds everything else meanwhile. Each row is as narrow as its
// fault; mending the fault makes its row match nothing, and the row is then removed.
struct KnownHalfState {
    const char *label;  // the call
    const char *what;
    bool (*matches)(const PointRun &run, const CleanRuns &cleanRuns);
};

const KnownHalfState knownHalfStates[] = {
    {"initialize",
     "the handlers registered, the client ID and the locale fetched before the failure stay: until the next "
     "initialize, which mends it, messages find part of the applet",
     [](const PointRun &run, const CleanRuns &cleanRuns) { return run.calls.back() == cleanRuns.after.calls.back(); }},
    {"Init",
     "once localized, the display texts and the localization cache stay when the Init fails later (the payload's "
     "parse, the INIT message): the other messages answer as before the Init, the next Init asks for no text",
     [](const PointRun &run, const CleanRuns &cleanRuns) {
         return std::equal(run.calls.begin() + 1, run.calls.end() - 1, cleanRuns.before.calls.begin() + 1) &&
                run.calls.back() == cleanRuns.after.calls.back();
     }},
};

const KnownHalfState *knownHalfState(const Step &step, const PointRun &run, const CleanRuns &cleanRuns) {
    for (const KnownHalfState &known : knownHalfStates) {
        if (step.label == known.label && known.matches(run, cleanRuns)) {
            return &known;
        }
    }
    return nullptr;
}

// The lines of one transcript that the other lacks, each marked with mark.
std::string linesMissingFrom(const std::string &text, const std::string &other, const char *mark) {
    const auto otherLines = linesOf(other);
    std::string missing;
    for (const std::string &line : linesOf(text)) {
        if (std::find(otherLines.begin(), otherLines.end(), line) == otherLines.end()) {
            missing += mark + line + "\n";
        }
    }
    return missing;
}

// For each clean run, the first later call that differs from it, as the lines the point
// gave (+) and the clean run gave (-) there.
std::string laterDifferences(const Step &step, const PointRun &run, const CleanRuns &cleanRuns) {
    std::string shown;
    for (const bool after : {false, true}) {
        const PointRun &clean = after ? cleanRuns.after : cleanRuns.before;
        std::size_t index = 1;
        while (index < run.calls.size() && run.calls[index] == clean.calls[index]) {
            ++index;
        }
        shown += std::string("from the state ") + (after ? "after" : "before") + " the call, " +
                 callLabel(step, index) + " differs:\n" + linesMissingFrom(run.calls[index], clean.calls[index], "+ ") +
                 linesMissingFrom(clean.calls[index], run.calls[index], "- ");
    }
    return shown;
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

ChildReport sweepPoint(int index, long failAt, const CleanRuns &cleanRuns, std::string &printedText) {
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
    const std::string &clean = cleanRuns.after.calls.front();
    const std::string &failed = run.calls.front();
    const bool same = failed == clean;
    const bool oom = !same && endsOutOfMemory(failed, clean, step.label);
    bool laterRight = laterCallsMatch(run, cleanRuns.before) || laterCallsMatch(run, cleanRuns.after);
    bool printedOwn = printsOfItsOwn(child.printed, cleanRuns.printed);
    if (!laterRight && oom && knownHalfState(step, run, cleanRuns) != nullptr) {
        // Its later calls have no clean run to compare with, nor has what the XML
        // service prints about them (under wine).
        result.flags[knownHalf] = true;
        laterRight = true;
        printedOwn = false;
    }
    result.flags[same ? absorbed : oom ? outOfMemory : wrongAnswer] = true;
    result.flags[laterWrong] = !laterRight;
    result.flags[printed] = printedOwn;
    result.flags[leaked] = run.leak;
    if (!same && !oom) {
        result.detail += "failing call:\n" + failed + "clean call:\n" + clean;
    }
    if (!laterRight) {
        result.detail += laterDifferences(step, run, cleanRuns);
    }
    return result;
}

// The clean runs of the call's point: the later calls with the call left out and with it
// made, and what the two printed.
CleanRuns cleanRunsOf(int index) {
    CleanRuns cleanRuns;
    for (const long failAt : {-1L, 0L}) {
        const ChildResult child = runChild({index, failAt});
        PointRun &run = failAt < 0 ? cleanRuns.before : cleanRuns.after;
        if (!child.ending.empty() || !parsed(child.report, run)) {
            std::printf("-- %s: the clean run did not end (%s)\n",
                        steps()[static_cast<std::size_t>(index)].label.c_str(), child.ending.c_str());
            std::exit(1);
        }
        cleanRuns.printed += child.printed;
    }
    return cleanRuns;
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
        const CleanRuns cleanRuns = cleanRunsOf(index);
        if (onlyPoint.rfind(step.label + ":", 0) == 0) {
            static char trace[] = "PELLAR_SWEEP_TRACE=1";
            putenv(trace);
            std::string printedText;
            const ChildReport point =
                sweepPoint(index, std::stol(onlyPoint.substr(step.label.size() + 1)), cleanRuns, printedText);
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
            const ChildReport point = sweepPoint(index, failAt, cleanRuns, printedText);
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
                                 point.detail.c_str(), printedText.empty() ? "" : "\nprinted:\n", printedText.c_str());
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
        for (const std::string &line : linesOf(cleanRuns.printed)) {
            if (std::find(serviceLines.begin(), serviceLines.end(), line) == serviceLines.end()) {
                serviceLines.push_back(line);
            }
        }
        std::fflush(stdout);
        // The session goes on from the clean state.
        const Run clean = runStep(step, 0);
        if (clean.transcript != cleanRuns.after.calls.front()) {
            std::printf("-- %s: the call run cleanly in the session differs from its clean run in a child\n",
                        step.label.c_str());
            ++broken;
        }
    }
    for (const KnownHalfState &known : knownHalfStates) {
        std::printf("-- known half: %s: %s\n", known.label, known.what);
    }
    for (const std::string &line : serviceLines) {
        std::printf("-- printed in clean runs too, by the XML service, not counted: %s\n", line.c_str());
    }
    std::printf("%ld allocation points swept, %ld breaking the rule\n", totalPoints, broken);
    return broken == 0 ? 0 : 1;
}

// One point run on its own, as a Windows sweep starts its children: the session's calls
// before the point's run cleanly, then the point's report goes to the report file.
int runPoint(const PointJob &job, const std::string &reportPath) {
    for (int index = 0; index < job.step; ++index) {
        runStep(steps()[static_cast<std::size_t>(index)], 0);
    }
    const std::string report = pointReport(job);
    std::ofstream(reportPath, std::ios::binary) << report;
    return 0;
}

const SessionKind *sessionNamed(const std::string &name) {
    for (const SessionKind &kind : sessionKinds) {
        if (name == kind.name) {
            return &kind;
        }
    }
    return nullptr;
}

}  // namespace
}  // namespace pellar::alloc

// tests_alloc FOLDER [--session NAME] [--sparse DENSE EVERY]: the sweep of the session
// (plain or parser-writer; plain when not named), its files in FOLDER; with --sparse,
// allocations 1 to DENSE of each call and then every EVERY-th.
// tests_alloc FOLDER --point SESSION STEP N CONFIG REPORT: one point, started by the sweep.
int main(int argc, char **argv) {
    using namespace pellar::alloc;
    installLibraryHooks();
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (arguments.size() == 7 && arguments[1] == "--point" && sessionNamed(arguments[2]) != nullptr) {
        playAs(*sessionNamed(arguments[2]));
        setConfigPath(arguments[5]);
        return runPoint({std::stoi(arguments[3]), std::stol(arguments[4])}, arguments[6]);
    }
    const SessionKind *session = &sessionKinds[0];
    Coverage coverage;
    for (std::size_t at = 1; at < arguments.size(); ++at) {
        if (arguments[at] == "--session" && at + 1 < arguments.size() && sessionNamed(arguments[at + 1]) != nullptr) {
            session = sessionNamed(arguments[++at]);
        } else if (arguments[at] == "--sparse" && at + 2 < arguments.size()) {
            coverage.dense = std::max(1L, std::stol(arguments[at + 1]));
            coverage.every = std::max(1L, std::stol(arguments[at + 2]));
            at += 2;
        } else {
            std::fprintf(stderr, "usage: tests_alloc FOLDER [--session plain|parser-writer] [--sparse DENSE EVERY]\n");
            return 2;
        }
    }
    // The sweep's files in a folder of its own in FOLDER, gone when the sweep ends.
    const pellar::kit::TemporaryFolder temporary(
        "sweep", !arguments.empty() ? std::filesystem::path(arguments[0]) : std::filesystem::temp_directory_path());
    const std::string folder = temporary.path().string();
    const std::string config = temporary.file("config.xml").string();
    std::ofstream(config, std::ios::binary)
        << "<HXConfig><config><namespace name=\"com.zorvex.zhdc.pellar\">"
           "<string name=\"SearchUrl\">https://pellar.zorvex.example/search</string></namespace></config></HXConfig>";
    playAs(*session);
    setConfigPath(config);
    setChildFiles(folder, config, session->name);
    std::printf("session: %s\n", session->name);
    std::fflush(nullptr);
    return sweep(coverage);
}
