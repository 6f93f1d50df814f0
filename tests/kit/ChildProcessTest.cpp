// How the child-process runner writes one argument of a Windows command line: the C run
// time's splitting must give back exactly the argument, whatever quotes and backslashes
// it holds.

#include <gtest/gtest.h>

#include "kit/ChildProcess.h"

namespace {

TEST(ChildProcessTest, CommandLineArgumentsSurviveTheRunTimesSplitting) {
    const struct {
        const char *argument;
        const char *written;
    } cases[] = {
        {"plain", R"("plain")"},
        {"", R"("")"},
        {"two words", R"("two words")"},
        // Backslashes count only before a quote: inside a path they stay single.
        {R"(C:\Program Files\pellview)", R"("C:\Program Files\pellview")"},
        // Before the closing quote they are doubled, or the quote would be escaped.
        {R"(C:\temp\)", R"("C:\temp\\")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        // A backslash before a quote: both escaped.
        {R"(a\"b)", R"("a\\\"b")"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(pellar::kit::ChildProcess::commandLineArgument(c.argument), c.written) << c.argument;
    }
}

}  // namespace
