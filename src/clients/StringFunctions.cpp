#include "clients/StringFunctions.h"

namespace pellar {

void replaceAll(std::u16string &text, const std::u16string &search, const std::u16string &replacement) {
    // An empty search string would match everywhere and never advance.
    if (search.empty()) {
        return;
    }
    std::u16string::size_type position = text.find(search);
    while (position != std::u16string::npos) {
        text.replace(position, search.size(), replacement);
        position = text.find(search, position + replacement.size());
    }
}

std::u16string trimChars(const std::u16string &text, const std::u16string &set) {
    const std::u16string::size_type first = text.find_first_not_of(set);
    if (first == std::u16string::npos) {
        return {};
    }
    const std::u16string::size_type last = text.find_last_not_of(set);
    return text.substr(first, last - first + 1);
}

}  // namespace pellar
