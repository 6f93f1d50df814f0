#include "kit/OwnedRecord.h"

#include <utility>

#include "kit/RecordVersion.h"
#include "kit/TextFields.h"
#include "kit/Utf.h"

namespace pellar::kit {

OwnedRecord OwnedRecord::fromRecord(const MessageRecord &record) {
    OwnedRecord owned;
    owned.version = record.version;
    for (const TextField &field : textFields) {
        if (field.carriedBy(record.version)) {
            owned.*field.inOwned = copyOf(record.*field.inRecord);
        }
    }
    owned.async = record.async;
    owned.hostFlag1 = record.hostFlag1;
    owned.hostFlag2 = record.hostFlag2;
    if (RecordVersion::carries(record.version, RecordVersion::hostFlag3)) {
        owned.hostFlag3 = record.hostFlag3;
    }
    if (RecordVersion::carries(record.version, RecordVersion::hostFlags4And5)) {
        owned.hostFlag4 = record.hostFlag4;
        owned.hostFlag5 = record.hostFlag5;
    }
    return owned;
}

OwnedRecord OwnedRecord::toApplet(std::u16string messageName, std::u16string payload) {
    OwnedRecord owned;
    owned.receiverKind = u"Applet";
    owned.messageName = std::move(messageName);
    owned.payload = std::move(payload);
    return owned;
}

const MessageRecord *OwnedRecord::record() {
    // Padding bytes stay zero, as the boundary asks of them.
    flat = MessageRecord{};
    flat.version = version;
    for (const TextField &field : textFields) {
        flat.*field.inRecord = (this->*field.inOwned).c_str();
    }
    flat.async = async;
    flat.hostFlag1 = hostFlag1;
    flat.hostFlag2 = hostFlag2;
    flat.hostFlag3 = hostFlag3;
    flat.hostFlag4 = hostFlag4;
    flat.hostFlag5 = hostFlag5;
    return &flat;
}

}  // namespace pellar::kit
