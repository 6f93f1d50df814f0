#include "kit/TextFields.h"

namespace pellar::kit {

std::optional<std::size_t> textFieldIndex(std::string_view name) {
    for (std::size_t i = 0; i < textFields.size(); ++i) {
        if (textFields[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

unsigned nullTextBits(const MessageRecord &record) {
    unsigned bits = 0;
    for (std::size_t i = 0; i < textFields.size(); ++i) {
        const TextField &field = textFields[i];
        if (field.carriedBy(record.version) && record.*field.inRecord == nullptr) {
            bits |= 1u << i;
        }
    }
    return bits;
}

}  // namespace pellar::kit
