// The allocation sweep: for every inbound call of a whole panel session (initialize,
// each message, finalize) and every allocation N the applet makes during that call (its
// own and libxml2's), a child process runs the call with allocation N failing, then the
// same call again without failure. The rule it checks: the failing call either gives
// exactly what a clean run gives, or ends with the entry point's out-of-memory line and
// answer after what a clean run gives up to there; the call after it is answered as in
// a clean run (from the state before the failing call or after it); nothing is written
// to stdout or stderr; nothing crashes, hangs or leaks (LeakSanitizer, where built in).
//
// Prints a table of points and outcomes per call; fails when any point breaks the rule.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "AllocationHooks.h"
#include "PellarAppBL/PellarAppBL.h"
#include "SweepHost.h"

extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));  // NOLINT

namespace pellar::alloc {
namespace {

// The longest a child may take (a hang shows as this alarm).
constexpr unsigned childSeconds = 30;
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

struct Reference {
    std::string first;
    std::string second;
};

// What a child reports through its pipe: "done", or the point's flags and, for a wrong
// one, the transcripts.
struct ChildReport {
    bool done = false;
    bool flags[outcomeCount] = {};
    std::string detail;
};

[[noreturn]] void childSweep(const Step &step, long failAt, const Reference &reference, int reportFd, int outputFd) {
    alarm(childSeconds);
    dup2(outputFd, STDOUT_FILENO);
    dup2(outputFd, STDERR_FILENO);
    std::string report;
    const Run failed = runStep(step, failAt);
    if (!failed.reached) {
        report = "done\n";
    } else {
        const bool same = failed.transcript == reference.first;
        const bool oom = !same && endsOutOfMemory(failed.transcript, reference.first, step.label);
        const Run again = runStep(step, 0);
        const bool nextRight = again.transcript == reference.first || again.transcript == reference.second;
        std::fflush(nullptr);
        struct stat before {};
        fstat(outputFd, &before);
        const bool leak = __lsan_do_recoverable_leak_check != nullptr && __lsan_do_recoverable_leak_check() != 0;
        report = std::string(same  ? "A"
                             : oom ? "O"
                                   : "W") +
                 (nextRight ? "R" : "L") + (before.st_size > 0 ? "P" : "-") + (leak ? "K" : "-") + "\n";
        if (!same && !oom) {
            report += "failing call:\n" + failed.transcript;
        }
        if (!nextRight) {
            report += "next call:\n" + again.transcript;
        }
        if ((!same && !oom) || !nextRight) {
            report += "clean call:\n" + reference.first;
        }
    }
    std::size_t written = 0;
    while (written < report.size()) {
        const ssize_t n = write(reportFd, report.data() + written, report.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    _exit(0);
}

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n = 0; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

ChildReport sweepPoint(const Step &step, long failAt, const Reference &reference, std::string &printedText) {
    int report[2];
    if (pipe(report) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    std::FILE *output = std::tmpfile();
    // The child must not inherit buffered output of ours.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        childSweep(step, failAt, reference, report[1], fileno(output));
    }
    close(report[1]);
    const std::string text = readAll(report[0]);
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::fflush(output);
    std::rewind(output);
    printedText = readAll(fileno(output));
    std::fclose(output);

    ChildReport result;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.size() < 4) {
        result.flags[crashed] = true;
        result.detail = WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status)) : "exit";
        return result;
    }
    if (text.rfind("done", 0) == 0) {
        result.done = true;
        return result;
    }
    result.flags[text[0] == 'A' ? absorbed : text[0] == 'O' ? outOfMemory : wrongAnswer] = true;
    result.flags[laterWrong] = text[1] == 'L';
    result.flags[printed] = text[2] == 'P' || !printedText.empty();
    result.flags[leaked] = text[3] == 'K';
    result.detail = text.substr(5);
    return result;
}

Reference referenceOf(const Step &step) {
    int report[2];
    if (pipe(report) != 0) {
        std::exit(2);
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        const std::string first = runStep(step, 0).transcript;
        const std::string second = runStep(step, 0).transcript;
        const std::string text = std::to_string(first.size()) + "\n" + first + second;
        (void)!write(report[1], text.data(), text.size());
        _exit(0);
    }
    close(report[1]);
    const std::string text = readAll(report[0]);
    close(report[0]);
    waitpid(child, nullptr, 0);
    const std::size_t newline = text.find('\n');
    const std::size_t size = std::stoul(text.substr(0, newline));
    return {text.substr(newline + 1, size), text.substr(newline + 1 + size)};
}

int sweep() {
    const std::vector<Step> steps = session();
    std::printf("%-18s %7s", "call", "points");
    for (const char *name : outcomeNames) {
        std::printf(" %13s", name);
    }
    std::printf("\n");
    long broken = 0;
    long totalPoints = 0;
    // PELLAR_SWEEP_ONLY=label:N runs that one point alone and shows where its failing
    // allocation is made.
    const char *only = std::getenv("PELLAR_SWEEP_ONLY");
    const std::string onlyPoint = only != nullptr ? only : "";
    for (const Step &step : steps) {
        const Reference reference = referenceOf(step);
        if (onlyPoint.rfind(step.label + ":", 0) == 0) {
            setenv("PELLAR_SWEEP_TRACE", "1", 1);
            std::string printedText;
            const ChildReport point =
                sweepPoint(step, std::stol(onlyPoint.substr(step.label.size() + 1)), reference, printedText);
            std::printf("%s\nprinted:\n%s\n", point.detail.c_str(), printedText.c_str());
            return 1;
        }
        long counts[outcomeCount] = {};
        long points = 0;
        int shownDetails = 0;
        for (long failAt = 1;; ++failAt) {
            std::string printedText;
            const ChildReport point = sweepPoint(step, failAt, reference, printedText);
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
            if (failAt == maxPoints) {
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
        std::fflush(stdout);
        // The session goes on from the clean state.
        const Run clean = runStep(step, 0);
        if (clean.transcript != reference.first) {
            std::printf("-- %s: a clean run differs from its reference\n", step.label.c_str());
            ++broken;
        }
    }
    std::printf("%ld allocation points, %ld breaking the rule\n", totalPoints, broken);
    return broken == 0 ? 0 : 1;
}

}  // namespace
}  // namespace pellar::alloc

int main(int argc, char **argv) {
    using namespace pellar::alloc;
    installLibraryHooks();
    const std::string config = (argc > 1 ? std::string(argv[1]) : std::string("/tmp")) + "/pellar-sweep-config-" +
                               std::to_string(getpid()) + ".xml";
    std::ofstream(config, std::ios::binary)
        << "<HXConfig><config><namespace name=\"com.zorvex.zhdc.pellar\">"
           "<string name=\"SearchUrl\">https://pellar.zorvex.example/search</string></namespace></config></HXConfig>";
    setConfigPath(config);
    std::fflush(nullptr);
    const int result = sweep();
    std::remove(config.c_str());
    return result;
}
