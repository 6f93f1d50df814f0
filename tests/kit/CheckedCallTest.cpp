// The checked call that the tests and the validator make: what each kind of answer
// becomes, with a slot the library forgets to write told apart from one it clears, and
// the free function called once, after the text was copied.

#include <string>

#include <gtest/gtest.h>

#include "kit/CheckedCall.h"

namespace pellar::kit {
namespace {

char16_t allocated[] = u"allocated";
int freeCalls = 0;

// Scribbles over the text as a real free might: the copy must have been made before.
bool freeOnce(const char16_t *text) {
    ++freeCalls;
    allocated[0] = u'#';
    return text == allocated;
}

const char16_t *PELLARAPPBL_CALL answersAllocated(const MessageRecord *, FreeStringCallback *slot) {
    allocated[0] = u'a';
    *slot = &freeOnce;
    return allocated;
}
const char16_t *PELLARAPPBL_CALL answersStatic(const MessageRecord *, FreeStringCallback *slot) {
    *slot = nullptr;
    return u"static";
}
const char16_t *PELLARAPPBL_CALL forgetsTheSlot(const MessageRecord *, FreeStringCallback *) { return u"forgot"; }
const char16_t *PELLARAPPBL_CALL answersNull(const MessageRecord *, FreeStringCallback *slot) {
    *slot = &freeOnce;
    return nullptr;
}

TEST(CheckedCallTest, ReadsEachKindOfAnswerAsAHostDoes) {
    const struct {
        ProcessMessageFunction function;
        std::u16string text;
        bool slotUnwritten;
        bool freed;
        int freeCalls;
    } cases[] = {
        {&answersAllocated, u"allocated", false, true, 1},
        {&answersStatic, u"static", false, false, 0},
        {&forgetsTheSlot, u"forgot", true, false, 0},
        {&answersNull, u"", false, false, 0},  // nothing to free, whatever the slot says
    };
    for (const auto &one : cases) {
        freeCalls = 0;
        const CheckedAnswer answer = CheckedCall::processMessage(one.function, nullptr);
        EXPECT_EQ(answer.text, one.text);
        EXPECT_EQ(answer.slotUnwritten, one.slotUnwritten);
        EXPECT_EQ(answer.freeResult, one.freed);
        EXPECT_EQ(freeCalls, one.freeCalls);
        EXPECT_EQ(answer.freeFunction != nullptr, one.function == &answersAllocated || one.function == &answersNull);
    }
}

}  // namespace
}  // namespace pellar::kit
