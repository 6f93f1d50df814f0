/*
 * Copies an applet's outbound record into the host's own message and reports what is wrong with it
 * as fault texts, without refusing the record.
 */
#include "model/HostMessage.h"

#include <cstddef>

#include "kit/TextFields.h"

namespace pellar::host {

HostMessage HostMessage::fromRecord(const MessageRecord &record, std::vector<std::string> &faults) {
    if (record.version != PELLARAPPBL_RECORD_VERSION) {
        faults.push_back("the applet sent a record of version " + std::to_string(record.version) + ", not " +
                         std::to_string(PELLARAPPBL_RECORD_VERSION));
    }
    // The mask and kit::textFields run in step, the lowest bit for the first field, so bit must
    // shift for each field, null or not.
    const unsigned nulls = kit::nullTextBits(record);
    unsigned bit = 1;
    for (const kit::TextField &field : kit::textFields) {
        if ((nulls & bit) != 0) {
            faults.push_back("the applet sent a record with a null " + std::string(field.name));
        }
        bit <<= 1;
    }
    HostMessage message;
    static_cast<kit::OwnedRecord &>(message) = kit::OwnedRecord::fromRecord(record);
    return message;
}

}  // namespace pellar::host
