/*
 * Builds the text of a log call in one pass over the format, taking arguments from the list in the
 * order of their conversions. Each conversion must therefore read the type the caller passed, or
 * the arguments after it are misread.
 */
#include "run/LogFormatter.h"

#include <string_view>

#include "kit/Utf.h"

namespace pellar::host {
namespace {

std::u16string digits(unsigned long long value, unsigned base, bool upper) {
    const char16_t *set = upper ? u"0123456789ABCDEF" : u"0123456789abcdef";
    std::u16string out;
    // Runs at least once, so 0 gives "0". Digits come lowest first and go in at the front: 26 in
    // base 16 takes a, then 1, and gives 1a.
    do {
        out.insert(out.begin(), set[value % base]);
        value /= base;
    } while (value != 0);
    return out;
}

std::u16string signedDigits(int value) {
    // Widened before the sign is dropped, because the lowest int has no positive counterpart in
    // int.
    long long v = value;
    std::u16string out = digits(static_cast<unsigned long long>(v < 0 ? -v : v), 10, false);
    return v < 0 ? u"-" + out : out;
}

}  // namespace

std::u16string LogFormatter::format(const char16_t *format, std::va_list args) {
    if (format == nullptr) {
        return u"(null format)";
    }
    std::u16string_view text(format, kit::lengthOf(format));
    std::u16string out;
    if (text == methodNotFound) {
        const char16_t *inner = va_arg(args, const char16_t *);
        return out.append(methodNotFound).append(u": ").append(LogFormatter::format(inner, args));
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        switch (char16_t conversion = text[++i]) {
            case u's': {
                const char16_t *arg = va_arg(args, const char16_t *);
                out += arg == nullptr ? u"(null)" : std::u16string_view(arg, kit::lengthOf(arg));
                break;
            }
            case u'd':
            case u'i':
                out += signedDigits(va_arg(args, int));
                break;
            case u'u':
                out += digits(va_arg(args, unsigned), 10, false);
                break;
            case u'x':
            case u'X':
                out += digits(va_arg(args, unsigned), 16, conversion == u'X');
                break;
            case u'%':
                out.push_back(u'%');
                break;
            default:
                // For %5d this writes %5, and the d follows as ordinary text; no argument is
                // taken.
                out.push_back(u'%');
                out.push_back(conversion);
        }
    }
    return out;
}

}  // namespace pellar::host
