// One locale's texts of an applet, read from a dictionary file in the applet's
// resource folder. The file is UTF-8, one entry a line: the key, "=", the text (the
// first "=" separates, so texts may hold "="). Blank lines and lines starting with "#"
// are skipped; a byte order mark and CR-LF line ends are accepted. A line without "=",
// an empty key or a key given twice is a mistake in the file and is reported with its
// line, so a broken dictionary is noticed instead of silently showing default texts.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pellar::host {

class Dictionary {
public:
    // The file name of a locale's dictionary inside the dictionary folder.
    static std::filesystem::path fileNameFor(std::u16string_view locale);

    // Reads a dictionary; on a mistake returns nothing and describes it in error
    // ("FILE:LINE: what").
    static std::optional<Dictionary> load(const std::filesystem::path &file, std::string &error);
    // Same over text already in memory; name stands for the file in messages.
    static std::optional<Dictionary> parse(std::string_view text, const std::string &name, std::string &error);

    // Null when the dictionary has no text for the key. Keys are compared exactly.
    const std::u16string *lookup(std::u16string_view key) const;
    std::size_t size() const { return entries.size(); }

private:
    std::map<std::u16string, std::u16string, std::less<>> entries;
};

}  // namespace pellar::host
