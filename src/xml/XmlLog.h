#pragma once

#include "PellarAppBL/PellarAppBL.h"

namespace pellar {

// The log function of the XML layer (module "DADEVezar", component "XMLParser").
// Empty at load; set by the launch-argument processing. While empty nothing is logged.
extern LogCallback xmlLogFunction;

// Writes one line through xmlLogFunction with module "DADEVezar", component "XMLParser"
// and the two further texts empty; skipped while no log function is installed. Text
// from outside (a path, a name) goes in args, never in format. Argument types follow
// the format: %s const char16_t *, %d int, %x unsigned int.
template <typename... Args>
void xmlLog(int level, const char16_t *format, Args... args) {
    if (xmlLogFunction != nullptr) {
        xmlLogFunction(level, u"DADEVezar", u"XMLParser", u"", u"", format, args...);
    }
}

}  // namespace pellar
