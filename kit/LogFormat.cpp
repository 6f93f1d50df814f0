#include "kit/LogFormat.h"

#include <string_view>

#include "kit/Utf.h"

namespace pellar::kit {
namespace {

// The one place that reads the call's arguments. va_list is an array type on some
// platforms and the analyser cannot follow one handed over by pointer.
template <typename T>
T nextArgument(std::va_list *args) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-bounds-array-to-pointer-decay,clang-analyzer-valist.Uninitialized)
    return va_arg(*args, T);
}

void appendHex(std::u16string &out, unsigned value) {
    constexpr std::u16string_view hexDigits = u"0123456789abcdef";
    std::u16string digits;
    do {
        digits.push_back(hexDigits.at(value % 16));
        value /= 16;
    } while (value != 0);
    out.append(digits.rbegin(), digits.rend());
}

void appendDecimal(std::u16string &out, int value) {
    // Widened first so that the most negative int has a magnitude.
    long long wide = value;
    if (wide < 0) {
        out.push_back(u'-');
        wide = -wide;
    }
    std::u16string digits;
    do {
        digits.push_back(static_cast<char16_t>(u'0' + wide % 10));
        wide /= 10;
    } while (wide != 0);
    out.append(digits.rbegin(), digits.rend());
}

void appendText(std::u16string &out, const char16_t *text, LogText &into) {
    if (text == nullptr) {
        ++into.nullTexts;
        out += u"(null)";
        return;
    }
    out.append(text, lengthOf(text));
}

// Walks format; conversion renders one of the three directives into out.
template <typename Conversion>
std::u16string walk(std::u16string_view format, LogText &into, Conversion conversion) {
    std::u16string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != u'%') {
            out.push_back(format[i]);
            continue;
        }
        const char16_t next = i + 1 < format.size() ? format[i + 1] : u'\0';
        if (next == u's' || next == u'd' || next == u'x') {
            conversion(next, out);
            ++i;
            continue;
        }
        // Outside the contract: as written, no argument taken.
        const std::u16string_view written = format.substr(i, next == u'\0' ? 1 : 2);
        out += written;
        into.breaches.emplace_back(written);
        i += written.size() - 1;
    }
    return out;
}

}  // namespace

LogText LogFormat::render(const char16_t *format, std::va_list *args) {
    LogText line;
    if (format == nullptr) {
        line.breaches.emplace_back(u"(null format)");
        line.text = line.readable = u"(null format)";
        return line;
    }
    const std::u16string_view written(format, lengthOf(format));
    line.text = walk(written, line, [&](char16_t conversion, std::u16string &out) {
        if (conversion == u's') {
            appendText(out, nextArgument<const char16_t *>(args), line);
        } else if (conversion == u'd') {
            appendDecimal(out, nextArgument<int>(args));
        } else {
            appendHex(out, nextArgument<unsigned>(args));
        }
    });
    if (written != methodNotFound) {
        line.readable = line.text;
        return line;
    }
    for (std::size_t i = 0; i < methodNotFoundTrailingTexts; ++i) {
        const auto *text = nextArgument<const char16_t *>(args);
        line.nullTexts += text == nullptr ? 1 : 0;
        line.trailingTexts.push_back(copyOf(text));
    }
    const std::vector<std::u16string> name(line.trailingTexts.begin() + 1, line.trailingTexts.end());
    line.readable = line.text + u": " + renderWithTexts(line.trailingTexts.front(), name, line);
    return line;
}

std::u16string LogFormat::renderWithTexts(const std::u16string &format, const std::vector<std::u16string> &texts,
                                          LogText &into) {
    std::size_t used = 0;
    return walk(format, into, [&](char16_t conversion, std::u16string &out) {
        if (conversion == u's' && used < texts.size()) {
            out += texts[used++];
        } else {
            // No text behind it to take: a directive the line cannot fill.
            out.push_back(u'%');
            out.push_back(conversion);
            into.breaches.push_back(std::u16string(u"%") + conversion);
        }
    });
}

}  // namespace pellar::kit
