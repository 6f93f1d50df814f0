#pragma once

#include "PellarAppBL/PellarAppBL.h"

namespace pellar {

// The host's log callback, stored by initialize. Null until then: every log call of the
// applet is skipped while it is null. The XML layer has its own slot (xmlLogFunction).
extern LogCallback hostLogFunction;

// Writes one line through hostLogFunction with module "PellarAppBL", the given
// component and the two further texts empty. Text that came from another component
// must be passed in args, never as format.
template <typename... Args>
void hostLog(int level, const char16_t *component, const char16_t *format, Args... args) {
    if (hostLogFunction != nullptr) {
        hostLogFunction(level, u"PellarAppBL", component, u"", u"", format, args...);
    }
}

}  // namespace pellar
