// Renders the applet's log calls. The format is printf-style over UTF-16: "%s" takes a
// const char16_t*, "%d" and "%i" an int, "%u", "%x" and "%X" an unsigned, "%%" a
// percent sign. Anything else is printed as written and takes no argument, so an
// unexpected conversion can never make the host read an argument that is not there.
#pragma once

#include <cstdarg>
#include <string>

namespace pellar::host {

class LogFormatter {
public:
    // The dispatch warning puts this text where the format goes and the real format,
    // with its argument, behind it.
    static constexpr char16_t methodNotFound[] = u"MethodNotFound";

    static std::u16string format(const char16_t *format, std::va_list args);
};

}  // namespace pellar::host
