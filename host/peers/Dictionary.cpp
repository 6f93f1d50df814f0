#include "peers/Dictionary.h"

#include "files/FileBytes.h"
#include "files/FileProblem.h"
#include "kit/Utf.h"

namespace pellar::host {
namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace

std::filesystem::path Dictionary::fileNameFor(std::u16string_view locale) {
    return kit::pathFromUtf8(kit::toUtf8(locale) + ".dict");
}

std::optional<Dictionary> Dictionary::load(const std::filesystem::path &file, std::string &error) {
    std::string name = kit::pathToUtf8(file);
    const auto content = readFileBytes(file);
    if (!content) {
        error = name + ": cannot be read: " + FileProblem::whyUnreadable(file);
        return std::nullopt;
    }
    return parse(*content, name, error);
}

std::optional<Dictionary> Dictionary::parse(std::string_view text, const std::string &name, std::string &error) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    Dictionary dictionary;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        std::string_view content = trimmed(line);
        if (content.empty() || content.front() == '#') {
            continue;
        }
        auto where = [&] { return name + ":" + std::to_string(lineNumber) + ": "; };
        std::size_t eq = content.find('=');
        if (eq == std::string_view::npos) {
            error = where() + "expected KEY=TEXT";
            return std::nullopt;
        }
        std::u16string key = kit::toUtf16(trimmed(content.substr(0, eq)));
        if (key.empty()) {
            error = where() + "empty key";
            return std::nullopt;
        }
        // The text keeps its inner and trailing blanks only up to the line's trimmed end:
        // a blank before the text is layout, not content.
        std::string_view value = content.substr(eq + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) {
            value.remove_prefix(1);
        }
        if (!dictionary.entries.emplace(key, kit::toUtf16(value)).second) {
            error = where() + "key '" + kit::toUtf8(key) + "' given twice";
            return std::nullopt;
        }
    }
    return dictionary;
}

const std::u16string *Dictionary::lookup(std::u16string_view key) const {
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

}  // namespace pellar::host
