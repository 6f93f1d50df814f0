#pragma once

// One processMessage call as a careful host makes it, for the tests and the validator:
// the free slot starts out holding a function no library may leave there, so that a slot
// the library forgets to write shows; the answer's text is copied before its free
// function runs (which may scribble over it); the free function the library wrote, if
// any, is called once on a non-null answer. What the answer breaks is the caller's to
// judge from the result.

#include <string>

#include "PellarAppBL/PellarAppBL.h"

namespace pellar::kit {

// What processMessage handed back, read the way a host reads it.
struct CheckedAnswer {
    const char16_t *pointer = nullptr;          // the returned pointer itself
    std::u16string text;                        // its text, copied before any free
    FreeStringCallback freeFunction = nullptr;  // what the library wrote into the slot
    bool slotUnwritten = false;                 // the library left the slot as it found it
    bool freeResult = false;                    // what freeFunction returned (when called)
};

class CheckedCall {
public:
    static CheckedAnswer processMessage(ProcessMessageFunction processMessage, const MessageRecord *record);
};

}  // namespace pellar::kit
