// The applet's log lines as a host reads them. The log callback gets a printf-style
// format over UTF-16 and its arguments. The library uses exactly three conversions:
//
//   %s   a const char16_t* (a null one is shown as "(null)" and counted)
//   %d   an int
//   %x   an unsigned, in lower-case hex
//
// and nothing else, not even "%%". Any other directive (a "%" followed by anything
// else, or a "%" that ends the format) breaks the contract: it is rendered as written,
// takes no argument, so that a host never reads an argument that is not there, and is
// reported in breaches, on which a checking host fails.
//
// One line is special: the dispatch warning passes the fixed text "MethodNotFound" (no
// directive) as its format and two const char16_t* behind it, the readable format
// ("WARN: %s message is not defined") and the message name. They are kept as the two
// trailing texts, and the readable line renders the readable format with the name.
//
// The host, the tests' fake host and the fuzz host all read log lines here.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <vector>

namespace pellar::kit {

struct LogText {
    // The format rendered with its arguments ("MethodNotFound" for the dispatch warning).
    std::u16string text;
    // The dispatch warning's readable format and message name; empty for other lines.
    std::vector<std::u16string> trailingTexts;
    // What a person reads: "MethodNotFound: WARN: X message is not defined" for the
    // dispatch warning, text for every other line.
    std::u16string readable;
    // Every directive outside the three, as written ("%%", "%i", "%" at the end), and
    // "(null format)" for a null format.
    std::vector<std::u16string> breaches;
    // How many %s arguments were null.
    int nullTexts = 0;
};

class LogFormat {
public:
    static constexpr const char16_t *methodNotFound = u"MethodNotFound";
    static constexpr std::size_t methodNotFoundTrailingTexts = 2;

    // Renders one call: format with the arguments read from args, which it advances.
    static LogText render(const char16_t *format, std::va_list *args);
    // Renders format with the given texts as its %s arguments (the dispatch warning's
    // readable format with the message name); other directives are breaches as above.
    static std::u16string renderWithTexts(const std::u16string &format, const std::vector<std::u16string> &texts,
                                          LogText &into);
};

}  // namespace pellar::kit
