// The ten texts of a message record, in record order, with their names and where each
// one lives in the flat MessageRecord and in an OwnedRecord: for code that treats every
// text alike (copying, nulling one, checking all of them, naming one in a message).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "PellarAppBL/PellarAppBL.h"
#include "kit/OwnedRecord.h"
#include "kit/RecordVersion.h"

namespace pellar::kit {

struct TextField {
    std::string_view name;
    const char16_t *MessageRecord::*inRecord;
    std::u16string OwnedRecord::*inOwned;
    // The first record version that has the field (RecordVersion.h).
    std::int32_t sinceVersion;

    constexpr bool carriedBy(std::int32_t version) const { return RecordVersion::carries(version, sinceVersion); }
    // processMessage refuses a record with a null one; a null later one reads as empty.
    constexpr bool required() const { return sinceVersion <= 1; }
};

inline constexpr std::array<TextField, 10> textFields{{
    {"receiverKind", &MessageRecord::receiverKind, &OwnedRecord::receiverKind, 1},
    {"receiverAppletID", &MessageRecord::receiverAppletID, &OwnedRecord::receiverAppletID, 1},
    {"receiverAppletVersion", &MessageRecord::receiverAppletVersion, &OwnedRecord::receiverAppletVersion, 1},
    {"receiverAppletInstanceID", &MessageRecord::receiverAppletInstanceID, &OwnedRecord::receiverAppletInstanceID, 1},
    {"senderAppletID", &MessageRecord::senderAppletID, &OwnedRecord::senderAppletID, 1},
    {"senderAppletVersion", &MessageRecord::senderAppletVersion, &OwnedRecord::senderAppletVersion, 1},
    {"senderAppletInstanceID", &MessageRecord::senderAppletInstanceID, &OwnedRecord::senderAppletInstanceID, 1},
    {"messageName", &MessageRecord::messageName, &OwnedRecord::messageName, 1},
    {"payload", &MessageRecord::payload, &OwnedRecord::payload, 1},
    {"extensionText", &MessageRecord::extensionText, &OwnedRecord::extensionText, RecordVersion::extensionText},
}};

// Bit i stands for textFields[i] in the masks below.
inline constexpr unsigned requiredTextBits = [] {
    unsigned bits = 0;
    unsigned bit = 1;
    for (const TextField &field : textFields) {
        bits |= field.required() ? bit : 0u;
        bit <<= 1;
    }
    return bits;
}();

// The index of the field of that name in textFields, or nothing.
std::optional<std::size_t> textFieldIndex(std::string_view name);

// The texts of a record that are null, of those its version carries.
unsigned nullTextBits(const MessageRecord &record);

}  // namespace pellar::kit
