#pragma once

#include <string>

namespace pellar {

// A handler's answer: a static literal (preferred when set) or a text.
struct HandlerResult {
    std::u16string text;
    const char16_t *literal = nullptr;

    static HandlerResult of(const char16_t *staticLiteral) { return HandlerResult{{}, staticLiteral}; }
};

}  // namespace pellar
