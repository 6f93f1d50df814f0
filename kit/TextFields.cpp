/*
 * Both functions walk textFields in table order, so an index and a mask bit name the same field.
 */
#include "kit/TextFields.h"

namespace pellar::kit {

std::optional<std::size_t> textFieldIndex(std::string_view name) {
    std::size_t index = 0;
    for (const TextField &field : textFields) {
        if (field.name == name) {
            return index;
        }
        ++index;
    }
    return std::nullopt;
}

unsigned nullTextBits(const MessageRecord &record) {
    unsigned bits = 0;
    unsigned bit = 1;
    for (const TextField &field : textFields) {
        // The version is tested first, so a pointer that this version lacks is not read.
        if (field.carriedBy(record.version) && record.*field.inRecord == nullptr) {
            bits |= bit;
        }
        bit <<= 1;
    }
    return bits;
}

}  // namespace pellar::kit
