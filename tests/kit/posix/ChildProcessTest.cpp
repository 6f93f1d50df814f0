// The child-process runner on POSIX: the work's text comes back whole, and a child that
// crashes, exits early or hangs ends as such, with what it told before and what it
// printed kept.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <gtest/gtest.h>

#include "kit/ChildProcess.h"

namespace {

using pellar::kit::ChildJob;
using pellar::kit::ChildOutcome;
using pellar::kit::ChildProcess;
using Ending = ChildOutcome::Ending;

// Runs the work in a child with its printed output kept; the limit of 10 seconds is there to end a
// stuck child, and the hang case passes a shorter one.
ChildOutcome runChild(std::function<std::string()> work, int seconds = 10) {
    ChildJob job;
    job.work = std::move(work);
    job.timeLimitSeconds = seconds;
    job.keepPrinted = true;
    return ChildProcess::run(job);
}

TEST(ChildProcessTest, TheWorksTextComesBackAfterWhatItToldAndItsOutputIsKept) {
    const ChildOutcome outcome = runChild([] {
        // The text comes back with a line break added, ahead of the work's own result.
        ChildProcess::tell("on the way");
        std::fputs("printed\n", stdout);
        // Without the flush "printed" could stay in the stdout buffer and arrive after the stderr
        // line, and the order is compared below.
        std::fflush(stdout);
        std::fputs("to stderr\n", stderr);
        return std::string(100000, 'x');  // more than a pipe holds at once
    });
    EXPECT_EQ(outcome.ending, Ending::finished);
    EXPECT_EQ(outcome.text, "on the way\n" + std::string(100000, 'x'));
    EXPECT_EQ(outcome.printed, "printed\nto stderr\n");
}

TEST(ChildProcessTest, ACrashAnExitAndAHangEndAsSuchWithWhatWasTold) {
    const struct {
        const char *name;
        std::function<std::string()> work;
        Ending ending;
        unsigned long code;
        const char *described;
    } cases[] = {
        {"crash",
         [] {
             // Restores the default action, so that a handler installed earlier in the process
             // cannot turn the crash into another ending.
             std::signal(SIGSEGV, SIG_DFL);
             std::raise(SIGSEGV);
             return std::string();
         },
         Ending::crashed, SIGSEGV, "signal 11 ("},
        {"exit",
         [] {
             // Ends at once without running exit handlers, so "before" can only arrive if tell()
             // has already passed it on.
             std::_Exit(3);
             return std::string();
         },
         Ending::exited, 3, "exit status 3"},
        {"hang",
         [] {
             // pause() returns after a signal handler has run, so the loop keeps the child
             // hanging.
             for (;;) {
                 pause();
             }
             return std::string();
         },
         Ending::timedOut, 0, "no end within 1 s"},
    };
    for (const auto &c : cases) {
        const ChildOutcome outcome = runChild(
            [&c] {
                ChildProcess::tell("before");
                return c.work();
            },
            1);
        EXPECT_EQ(outcome.ending, c.ending) << c.name;
        EXPECT_EQ(outcome.code, c.code) << c.name;
        EXPECT_EQ(outcome.text, "before\n") << c.name;
        // Searching backwards from position 0 matches only a prefix; the signal's name after the
        // parenthesis is left open, as its wording varies by system.
        EXPECT_EQ(outcome.describe(1).rfind(c.described, 0), 0u) << outcome.describe(1);
    }
}

TEST(ChildProcessTest, TellOutsideAChildDoesNothing) {
    testing::internal::CaptureStdout();
    ChildProcess::tell("nobody listens");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
