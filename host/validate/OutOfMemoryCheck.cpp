#include "validate/OutOfMemoryCheck.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "kit/CheckedCall.h"
#include "kit/OwnedRecord.h"
#include "kit/PrivateAppletCopy.h"
#include "validate/AllocationSession.h"
#include "validate/CallTrail.h"
#include "validate/CheckProcess.h"
#include "validate/Findings.h"
#include "validate/HeapFailure.h"
#include "validate/OutOfMemoryRule.h"
#include "validate/OutputCapture.h"
#include "validate/TranscriptHost.h"

namespace pellar::validate {

namespace {

// The library as the check drives it: the host outlives the copy, which may log while
// it unloads.
struct Subject {
    explicit Subject(const std::filesystem::path &library) : copy(library) {}

    TranscriptHost host;
    kit::PrivateAppletCopy copy;
};

// One call of the library with allocation failAt failing (0: none).
struct Played {
    std::string transcript;
    long allocations = 0;
    bool failed = false;  // the failing allocation was reached
};

// Armed over the entry point alone: the host's work before and after is its own, and
// inside the call its callbacks pause the numbering. The call is told to the check's
// trail, so that a crash or a hang names it.
template <typename Entry>
auto armed(Played &played, long failAt, const std::string &call, Entry entry) {
    CallTrail::entering(failAt == 0 ? call : call + " with allocation " + std::to_string(failAt) + " failing");
    HeapFailure::arm(failAt);
    const auto result = entry();
    played.allocations = HeapFailure::disarm();
    played.failed = HeapFailure::failedOne();
    CallTrail::left();
    return result;
}

// processMessage armed, for the kit's checked call, which copies and frees the answer
// after the armed window has closed.
struct PendingCall {
    ProcessMessageFunction processMessage = nullptr;
    long failAt = 0;
    Played *played = nullptr;
};
PendingCall pending;

const char16_t *PELLARAPPBL_CALL armedProcessMessage(const MessageRecord *record, FreeStringCallback *freeSlot) {
    return armed(*pending.played, pending.failAt, CallTrail::describe(record),
                 [&] { return pending.processMessage(record, freeSlot); });
}

std::string callEntry(Subject &subject, const SessionCall &call, long failAt, Played &played) {
    kit::PrivateAppletCopy &copy = subject.copy;
    switch (call.entry) {
        case SessionCall::Entry::initialize:
            return OutOfMemoryRule::answerLine(armed(played, failAt, "initialize", [&] {
                return copy.initialize(call.text.c_str(), subject.host.callbacks());
            }));
        case SessionCall::Entry::finalize:
            return OutOfMemoryRule::answerLine(
                armed(played, failAt, "finalize", [&] { return copy.finalize(call.text.c_str()); }));
        case SessionCall::Entry::processMessage:
            break;
    }
    kit::OwnedRecord message = kit::OwnedRecord::toApplet(call.name, call.text);
    pending = {copy.processMessage, failAt, &played};
    const kit::CheckedAnswer answer = kit::CheckedCall::processMessage(&armedProcessMessage, message.record());
    return OutOfMemoryRule::answerLine(answer);
}

Played play(Subject &subject, const SessionCall &call, long failAt) {
    for (const document::GivenAnswer &answer : call.answers) {
        subject.host.peers().answer(answer.receiver, answer.messageName, answer.text);
    }
    subject.host.take();
    Played played;
    subject.host.record(callEntry(subject, call, failAt, played));
    played.transcript = subject.host.take();
    return played;
}

// The clean child's findings. They cross back in a file of the check's own temporary
// folder (a transcript holds any text the library sends, of any length): a line of
// figures, then the three texts one after the other.
struct Reference {
    long allocations = 0;
    CallRun run;
};

void writeReference(const std::filesystem::path &file, const Reference &clean) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << clean.allocations << ' ' << clean.run.liveBlocks << ' ' << clean.run.unfreedAnswers << ' '
        << clean.run.failing.size() << ' ' << clean.run.next.size() << ' ' << clean.run.printed.size() << '\n'
        << clean.run.failing << clean.run.next << clean.run.printed;
}

bool readText(std::ifstream &in, std::size_t size, std::string &text) {
    text.resize(size);
    return static_cast<bool>(in.read(text.data(), static_cast<std::streamsize>(size)));
}

std::optional<Reference> readReference(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    Reference clean;
    std::size_t failing = 0;
    std::size_t next = 0;
    std::size_t printed = 0;
    if (!(in >> clean.allocations >> clean.run.liveBlocks >> clean.run.unfreedAnswers >> failing >> next >> printed) ||
        in.get() != '\n' || !readText(in, failing, clean.run.failing) || !readText(in, next, clean.run.next) ||
        !readText(in, printed, clean.run.printed)) {
        return std::nullopt;
    }
    return clean;
}

// In a child: the call with allocation failAt failing, the same call again, finalize
// (unless the call was finalize) and unload; what was printed and left throughout.
CallRun runPoint(Subject &subject, const AllocationSession &session, const SessionCall &call, long failAt,
                 Played &failing) {
    OutputCapture capture;
    HeapFailure::startTracking();
    CallRun run;
    failing = play(subject, call, failAt);
    run.failing = failing.transcript;
    run.next = play(subject, call, 0).transcript;
    if (call.entry != SessionCall::Entry::finalize) {
        play(subject, session.calls().back(), 0);
    }
    CallTrail::entering("the unload of the private copy");
    subject.copy.unload();
    CallTrail::left();
    run.liveBlocks = HeapFailure::stopTracking();
    run.printed = capture.text();
    run.unfreedAnswers = subject.host.peers().unfreedAnswers();
    return run;
}

// The clean run of a call as a check of its own, in a child: its findings go to the file.
Check cleanCheck(Subject &subject, const AllocationSession &session, const SessionCall &call,
                 const std::filesystem::path &file) {
    return {call.label(), "", [&subject, &session, &call, file](const CheckContext &) {
                Played played;
                const CallRun run = runPoint(subject, session, call, 0, played);
                writeReference(file, {played.allocations, run});
                return CheckResult::pass("clean");
            }};
}

// One point as a check of its own, in a child: it passes, fails, or is skipped when the
// call makes fewer allocations.
Check pointCheck(Subject &subject, const AllocationSession &session, const SessionCall &call, long failAt,
                 const Reference &clean) {
    return {call.label(), "", [&subject, &session, &call, failAt, &clean](const CheckContext &) {
                Played failing;
                const CallRun run = runPoint(subject, session, call, failAt, failing);
                if (!failing.failed) {
                    return CheckResult::skip("the call made fewer allocations");
                }
                bool absorbed = false;
                const std::string broken = OutOfMemoryRule::broken(call.entryName(), run, clean.run, absorbed);
                return broken.empty() ? CheckResult::pass(absorbed ? "absorbed" : "out of memory")
                                      : CheckResult::fail(broken);
            }};
}

// The allocations of a call that fail, one per point.
std::vector<long> pointsOf(long allocations) {
    std::vector<long> points;
    for (long failAt = 1; failAt <= allocations;
         failAt += failAt < OutOfMemoryCheck::densePoints ? 1 : OutOfMemoryCheck::sampleEvery) {
        points.push_back(failAt);
    }
    return points;
}

struct Tally {
    long allocations = 0;
    long cleanBlocksLeft = 0;  // the most a clean run left after unload
    long points = 0;
    long absorbed = 0;
    long outOfMemory = 0;
};

class Sweep {
public:
    Sweep(const CheckContext &context, const AllocationSession &calls, Subject &applet)
        : pointContext(context), session(calls), subject(applet) {
        pointContext.timeLimitSeconds = std::min(context.timeLimitSeconds, OutOfMemoryCheck::pointSeconds);
    }

    // The call's points from the session's state before it, then the call played
    // cleanly to go on; false when the session cannot go on.
    bool call(const SessionCall &call) {
        const std::filesystem::path file = std::filesystem::temp_directory_path() / "clean-run.txt";
        const CheckResult cleanRun = CheckProcess::run(cleanCheck(subject, session, call, file), pointContext);
        const std::optional<Reference> clean = cleanRun.verdict == Verdict::passed ? readReference(file) : std::nullopt;
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        if (!clean) {
            // A clean call that crashes or hangs ends the check as it would end any other.
            stop = CheckResult::fail(call.label() + ", a clean run: " + cleanRun.detail);
            if (cleanRun.verdict == Verdict::crashed || cleanRun.verdict == Verdict::hung) {
                stop->verdict = cleanRun.verdict;
            }
            return false;
        }
        tally.allocations += clean->allocations;
        tally.cleanBlocksLeft = std::max(tally.cleanBlocksLeft, clean->run.liveBlocks);
        for (const long failAt : pointsOf(clean->allocations)) {
            if (!point(call, failAt, *clean)) {
                return false;
            }
        }
        const std::string transcript = play(subject, call, 0).transcript;
        if (transcript != clean->run.failing) {
            findings.fail(call.label(),
                          "two clean runs of the call from the same state differ, so no failing one "
                          "can be judged");
            return false;
        }
        return true;
    }

    CheckResult result(const std::vector<SessionCall> &calls) const {
        if (stop) {
            return *stop;
        }
        const std::string played = std::to_string(calls.size()) + " calls of a short session (initialize, " +
                                   std::to_string(calls.size() - 2) +
                                   " messages of the reference's exchanges, finalize; " +
                                   std::to_string(tally.allocations) + " allocations of the library)";
        const std::string sampled = "allocations 1 to " + std::to_string(OutOfMemoryCheck::densePoints) +
                                    " of each call failed in turn, then one in " +
                                    std::to_string(OutOfMemoryCheck::sampleEvery);
        return findings.result(std::to_string(tally.points) + " points over " + played + ": " + sampled + "; " +
                               std::to_string(tally.absorbed) + " absorbed, " + std::to_string(tally.outOfMemory) +
                               " ended with the out-of-memory line and the fallback answer; every next call "
                               "answered as in a clean run, nothing written to standard output or error, no more "
                               "blocks left after unload than a clean run leaves (" +
                               std::to_string(tally.cleanBlocksLeft) + ")");
    }

private:
    bool point(const SessionCall &call, long failAt, const Reference &clean) {
        const CheckResult outcome = CheckProcess::run(pointCheck(subject, session, call, failAt, clean), pointContext);
        const std::string where = call.label() + ", allocation " + std::to_string(failAt) + " of " +
                                  std::to_string(clean.allocations) + " failing";
        if (outcome.verdict == Verdict::skipped) {
            return true;
        }
        ++tally.points;
        findings.tried();
        if (outcome.verdict == Verdict::passed) {
            ++(outcome.detail == "absorbed" ? tally.absorbed : tally.outOfMemory);
            return true;
        }
        if (outcome.verdict == Verdict::hung) {
            // Every further point could take as long.
            findings.fail(where, outcome.detail + "; the check stopped there");
            return false;
        }
        findings.fail(where, outcome.detail);
        return true;
    }

    CheckContext pointContext;
    const AllocationSession &session;
    Subject &subject;
    Findings findings;
    Tally tally;
    std::optional<CheckResult> stop;  // what ended the session early
};

}  // namespace

CheckResult OutOfMemoryCheck::run(const CheckContext &context) {
    const std::string unavailable = HeapFailure::unavailable();
    if (!unavailable.empty()) {
        return CheckResult::skip(unavailable);
    }
    if (!HeapFailure::prepare()) {
        return CheckResult::fail("cannot map the table of the library's blocks");
    }
    const AllocationSession session(context.document);
    Subject subject(context.library);
    if (!subject.copy.loaded()) {
        return CheckResult::fail(subject.copy.error());
    }
    Sweep sweep(context, session, subject);
    for (const SessionCall &call : session.calls()) {
        if (!sweep.call(call)) {
            break;
        }
    }
    return sweep.result(session.calls());
}

}  // namespace pellar::validate
