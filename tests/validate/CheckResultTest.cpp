// A check's result crosses from its child process as text: every verdict, and texts
// holding line breaks and backslashes, come back as they were.

#include <gtest/gtest.h>

#include "validate/CheckResult.h"

namespace pellar::validate {
namespace {

TEST(CheckResultTest, EveryVerdictAndEveryTextCrossesWhole) {
    for (const Verdict verdict :
         {Verdict::passed, Verdict::failed, Verdict::skipped, Verdict::crashed, Verdict::hung}) {
        CheckResult sent{
            verdict, "two\nlines and a \\ backslash\r", {"first\\nnot a break", "second\nline"}, {"slow"}, 0};
        const auto back = CheckResult::decode(sent.encode());
        ASSERT_TRUE(back.has_value()) << verdictName(verdict);
        EXPECT_EQ(back->verdict, verdict);
        EXPECT_EQ(back->detail, sent.detail);
        EXPECT_EQ(back->findings, sent.findings);
        EXPECT_EQ(back->warnings, sent.warnings);
    }
}

TEST(CheckResultTest, WhatAChildToldBeforeItsResultIsNoPartOfIt) {
    const auto result = CheckResult::decode("call processMessage Init\nback\nverdict failed\ndetail why\n");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->detail, "why");
    EXPECT_FALSE(CheckResult::decode("call processMessage Init\n").has_value()) << "a child that died in a call";
}

}  // namespace
}  // namespace pellar::validate
