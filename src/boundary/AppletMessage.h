// The library's owning form of a message record. The host-side kit has its own,
// kit/OwnedRecord.h, on purpose: the kit knows the applet only through the public
// header, so the hosts, tests and fuzz targets read the record as the contract says and
// not through this code. The record's version rules are written once on each side: here
// in AppletMessage::fromRecord, in the kit in kit/RecordVersion.h.
#pragma once

#include <cstdint>
#include <string>

#include "PellarAppBL/PellarAppBL.h"
#include "boundary/RecordBlock.h"

namespace pellar {

// The internal form of every message, inbound or outbound: ten texts, six flag bytes
// and the flat record that the message owns and fills whenever it is handed to the
// host. A local object of one exchange; senders set the fields directly.
class AppletMessage {
public:
    AppletMessage() = default;
    // Copies an inbound record; the record is not referenced afterwards. Fields from
    // extensionText on are read only as far as the record's version says they exist.
    static AppletMessage fromRecord(const MessageRecord &source);
    // A copy has its own record block; a moved-from message gives its block away.
    AppletMessage(const AppletMessage &other) = default;
    AppletMessage &operator=(const AppletMessage &other);
    AppletMessage(AppletMessage &&other) noexcept = default;
    AppletMessage &operator=(AppletMessage &&other) noexcept = default;
    ~AppletMessage() = default;

    // Fills the owned record for sending (version 3). Its text pointers borrow this
    // message's strings: valid until the message is changed or destroyed.
    MessageRecord *toRecord();

    std::u16string receiverKind{u"Invalid"};
    std::u16string receiverAppletID;
    std::u16string receiverAppletVersion;
    std::u16string receiverAppletInstanceID;
    std::u16string senderAppletID;
    std::u16string senderAppletVersion;
    std::u16string senderAppletInstanceID;
    std::u16string extensionText;
    std::u16string messageName;
    std::u16string payload;
    std::uint8_t async = 0;
    std::uint8_t hostFlag1 = 1;
    std::uint8_t hostFlag2 = 0;
    std::uint8_t hostFlag3 = 0;
    std::uint8_t hostFlag4 = 0;
    std::uint8_t hostFlag5 = 0;

private:
    RecordBlock record;
};

}  // namespace pellar
