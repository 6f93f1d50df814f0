#include "kit/CheckedCall.h"

namespace pellar::kit {

namespace {

// What the free slot holds before the call; never called.
bool unwrittenSlot(const char16_t * /*text*/) { return false; }

}  // namespace

CheckedAnswer CheckedCall::processMessage(ProcessMessageFunction processMessage, const MessageRecord *record) {
    CheckedAnswer answer;
    FreeStringCallback slot = &unwrittenSlot;
    answer.pointer = processMessage(record, &slot);
    if (answer.pointer != nullptr) {
        answer.text = answer.pointer;
    }
    if (slot == &unwrittenSlot) {
        answer.slotUnwritten = true;
        return answer;
    }
    answer.freeFunction = slot;
    if (slot != nullptr && answer.pointer != nullptr) {
        answer.freeResult = slot(answer.pointer);
    }
    return answer;
}

}  // namespace pellar::kit
