#pragma once

// The input language of the fuzz targets: one command a line, "word argument". The
// argument runs to the end of the line; escapes put anything else in it:
//   \n \r \t \\      line feed, carriage return, tab, backslash
//   \xHH             the byte HH (as a text: the code unit U+00HH)
//   \uHHHH           the UTF-16 code unit HHHH, also a lone surrogate or U+0000
// As a text, bytes from 0x80 on are read as UTF-8 where they form a sequence (a
// surrogate's three-byte form included) and as U+0080..U+00FF where they do not.
// Readable inputs make seeds from the example payloads easy to write, and let the
// dictionaries' names and markup land where they count.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pellar::fuzz {

struct ScriptLine {
    std::string_view command;
    std::string_view argument;  // still escaped
};

class FuzzScript {
public:
    FuzzScript(const unsigned char *data, std::size_t size);

    const std::vector<ScriptLine> &lines() const { return parsed; }

    // The argument as UTF-16 text, and as the bytes of a file.
    static std::u16string text(std::string_view argument);
    static std::string bytes(std::string_view argument);
    // The first word of the argument and the rest after one blank.
    static std::pair<std::string_view, std::string_view> splitWord(std::string_view argument);

private:
    std::vector<ScriptLine> parsed;
};

}  // namespace pellar::fuzz
