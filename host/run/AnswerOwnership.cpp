/*
 * Hands answers to the applet as raw pointers and tracks which of them must come back. handOver
 * files an allocated text under its pointer, release removes it, and checkAllReleased reports and
 * frees what is left at the end of a step.
 */
#include "run/AnswerOwnership.h"

#include <algorithm>
#include <utility>

namespace pellar::host {

const char16_t *AnswerOwnership::handOver(const std::u16string &answer, const AnswerRule *rule,
                                          FreeStringCallback *freeSlot) {
    if (rule != nullptr && rule->memory == AnswerRule::Memory::staticText) {
        if (freeSlot != nullptr) {
            *freeSlot = nullptr;  // the text stays the host's
        }
        // emplace keeps a text already stored for this location, and map nodes do not move, so
        // repeated sends get the same valid pointer.
        return staticAnswers.emplace(rule->location, answer).first->second.c_str();
    }
    // The extra element is zeroed by make_unique and serves as the terminator.
    auto buffer = std::make_unique<char16_t[]>(answer.size() + 1);
    std::copy(answer.begin(), answer.end(), buffer.get());
    const char16_t *text = buffer.get();
    if (freeSlot == nullptr) {
        // Without a slot the answer stays the host's: kept until the session ends.
        trace.fault("the applet called sendMessage without a free slot");
        kept.push_back(std::move(buffer));
        return text;
    }
    outstanding.emplace(text, std::move(buffer));
    *freeSlot = freeFunction;
    return text;
}

const char16_t *AnswerOwnership::handOverNull(FreeStringCallback *freeSlot) {
    if (freeSlot != nullptr) {
        *freeSlot = nullptr;  // nothing to free
    }
    return nullptr;
}

bool AnswerOwnership::release(const char16_t *text) {
    if (outstanding.erase(text) == 0) {
        trace.fault("the applet freed an answer that the host did not hand out, or freed one twice");
        return false;
    }
    return true;
}

void AnswerOwnership::checkAllReleased() {
    if (!outstanding.empty()) {
        trace.fault("the applet did not free " + std::to_string(outstanding.size()) +
                    " answers of the host by the end of the step");
        // Cleared so that the next step does not count these again.
        outstanding.clear();
    }
}

}  // namespace pellar::host
