#pragma once

#include "PellarAppBL/PellarAppBL.h"

namespace pellar {

// The applet's own FreeStringCallback, handed out with every answer that
// processMessage allocates: frees the text with the C run time's free(). Safe to call
// with null; always returns true.
bool freeString(const char16_t *text);

// The static answers of processMessage. Hosts may compare against these pointers: a
// static answer comes with a null free function and must not be freed.
extern const char16_t *const invalidArgumentsAnswer;  // "InvalidArguments"
extern const char16_t *const emptyAnswer;             // ""

}  // namespace pellar
