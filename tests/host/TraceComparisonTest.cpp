/*
 * Runs the same two-step exchange through a trace, gathers its lines in blocks and compares the
 * blocks of two runs. The helper varies just the library path and the second answer, so a test
 * decides by its arguments whether the runs should differ. The comparison is checked by its result
 * and its printed report, and the line diff beneath it is also tested directly.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "compare/StepTraceCollector.h"
#include "compare/TraceComparison.h"
#include "trace/Trace.h"

namespace pellar::host {
namespace {

// A session of two steps; the second answers as given.
TraceComparison::Blocks run(const char16_t *secondAnswer, const char *library) {
    StepTraceCollector collector;
    Trace trace(collector);
    trace.sessionStart("s", library, "f");
    trace.setting("locale", "de_DE");
    for (int step = 1; step <= 2; ++step) {
        trace.stepStart(step, "message Init <data/>", "s:" + std::to_string(step));
        HostMessage m;
        m.senderAppletID = u"Host";
        m.receiverAppletID = u"Pellview_BL";
        m.messageName = u"Init";
        trace.inbound(m);
        trace.log(30, u"PellarAppBL", u"", u"Init message received for Panel");
        // Only the second step takes the caller's answer, so a difference can be pinned to one
        // step while the first stays equal.
        trace.inboundAnswer(step == 1 ? u"Success" : secondAnswer);
    }
    trace.sessionEnd(true, "s: PASSED");
    return collector.blocks();
}

TEST(TraceComparison, EqualRunsOfTwoLibrariesAreEqual) {
    auto blocks = run(u"Success", "/a/lib.so");
    ASSERT_EQ(blocks.size(), 4u);  // before the first step, two steps, the outcome
    // The session start adds no line here, which is why two runs with different library paths can
    // still compare as equal.
    EXPECT_EQ(blocks[0].lines, (std::vector<std::string>{"SET    locale de_DE"}));
    EXPECT_EQ(blocks[1].title, "1. message Init <data/>    [s:1]");
    std::ostringstream out;
    EXPECT_TRUE(TraceComparison::compare(blocks, run(u"Success", "/b/other.so"), out));
    // The report counts the two steps, not the four blocks compared.
    EXPECT_EQ(out.str(), "the traces are equal in all 2 steps\n");
}

TEST(TraceComparison, ShowsTheDifferingLinesOfTheStepsThatDiffer) {
    std::ostringstream out;
    EXPECT_FALSE(TraceComparison::compare(run(u"Success", "/a"), run(u"Failure", "/b"), out));
    // The equal first step is left out; in the second, the old line comes before the new one.
    EXPECT_EQ(out.str(),
              "\n== 2. message Init <data/>    [s:2]\n"
              "- ANSWER Success\n"
              "+ ANSWER Failure\n"
              "\nthe traces differ in 1 of 2 steps\n");
}

TEST(TraceComparison, DiffKeepsTheCommonLinesInOrder) {
    using V = std::vector<std::string>;
    EXPECT_EQ(TraceComparison::diff({"a", "b", "c"}, {"a", "x", "c", "d"}), (V{"  a", "- b", "+ x", "  c", "+ d"}));
    EXPECT_EQ(TraceComparison::diff({}, {"a"}), (V{"+ a"}));
    // A repeated line is matched once for each copy on the other side: the first "a" pairs up, the
    // second is left over and counts as removed.
    EXPECT_EQ(TraceComparison::diff({"a", "a"}, {"a"}), (V{"  a", "- a"}));
}

}  // namespace
}  // namespace pellar::host
