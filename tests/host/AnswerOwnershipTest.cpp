// The host proves that the applet hands every allocated answer back exactly once, by
// the end of its step, and never frees a static one.
#include <gtest/gtest.h>

#include "RecordingTraceWriter.h"
#include "run/AnswerOwnership.h"

namespace pellar::host {
namespace {

// Takes answers through handOver, release and checkAllReleased, the last standing for the end of a
// step, and reads violations from the fault count of the trace; this function only gives the slot
// a recognisable address, as the tests call release themselves.
bool PELLARAPPBL_CALL freeNothing(const char16_t *) { return true; }

class AnswerOwnershipTest : public ::testing::Test {
protected:
    // The order matters: trace is built on writer and answers on trace, and members are
    // constructed from top to bottom.
    RecordingTraceWriter writer;
    Trace trace{writer};
    AnswerOwnership answers{trace, &freeNothing};

    int faults() const { return trace.faults(); }
};

TEST_F(AnswerOwnershipTest, AnAllocatedAnswerComesWithTheFreeFunctionAndGoesBackOnce) {
    FreeStringCallback slot = nullptr;
    const char16_t *text = answers.handOver(u"Success", nullptr, &slot);
    EXPECT_EQ(std::u16string(text), u"Success");
    EXPECT_EQ(slot, &freeNothing);
    EXPECT_TRUE(answers.release(text));
    answers.checkAllReleased();
    EXPECT_EQ(faults(), 0);

    // The first release forgot the pointer, so the second is refused and raises the count from 0
    // to 1.
    EXPECT_FALSE(answers.release(text)) << "a second free";
    EXPECT_EQ(faults(), 1);
}

TEST_F(AnswerOwnershipTest, AnAnswerNotHandedBackByTheEndOfTheStepIsAFault) {
    FreeStringCallback slot = nullptr;
    const char16_t *kept = answers.handOver(u"kept", nullptr, &slot);
    answers.checkAllReleased();
    EXPECT_EQ(faults(), 1);
    // Counted once: the next step starts clean.
    answers.checkAllReleased();
    EXPECT_EQ(faults(), 1);
    EXPECT_FALSE(answers.release(kept)) << "forgotten at the end of its step";
}

TEST_F(AnswerOwnershipTest, StaticAndNullAnswersLeaveTheSlotEmptyAndAreNeverFreed) {
    AnswerRule rule;
    rule.memory = AnswerRule::Memory::staticText;
    rule.location = "s.session:3";
    // Starts non-null, so the check below shows that handOver cleared the slot and did not merely
    // leave it alone.
    FreeStringCallback slot = &freeNothing;
    const char16_t *text = answers.handOver(u"static", &rule, &slot);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(std::u16string(text), u"static");
    slot = &freeNothing;
    EXPECT_EQ(AnswerOwnership::handOverNull(&slot), nullptr);
    EXPECT_EQ(slot, nullptr);
    answers.checkAllReleased();
    EXPECT_EQ(faults(), 0);
    EXPECT_FALSE(answers.release(text)) << "a static answer handed to the free function";
}

TEST_F(AnswerOwnershipTest, WithoutAFreeSlotTheAnswerStaysTheHostsAndTheCallIsAFault) {
    // Without a slot the applet never learns how to free the text, so the fault is counted at once
    // and checkAllReleased adds no second one.
    const char16_t *text = answers.handOver(u"no slot", nullptr, nullptr);
    EXPECT_EQ(std::u16string(text), u"no slot");
    EXPECT_EQ(faults(), 1);
    answers.checkAllReleased();
    EXPECT_EQ(faults(), 1) << "kept by the host, not outstanding";
}

}  // namespace
}  // namespace pellar::host
