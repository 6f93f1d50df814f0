// A message record that owns its texts: the ten UTF-16 texts, the version and the six
// flag bytes of a MessageRecord. The applet's records are valid during one call only,
// so whoever keeps one copies it into an OwnedRecord; a record for processMessage is
// set up here and handed over as the flat view that record() makes.
//
// The library has its own owning form of the record, src/boundary/AppletMessage.h, on
// purpose: the kit knows the applet only through the public header, as any host does,
// so that what the host side reads of the record is the contract and not the library's
// own code; the library's form serves its internals (its record block, its handlers).
// Each side writes the record's version rules once: here in RecordVersion.h, in the
// library in AppletMessage::fromRecord.
#pragma once

#include <cstdint>
#include <string>

#include "PellarAppBL/PellarAppBL.h"

namespace pellar::kit {

class OwnedRecord {
public:
    // Copies a record as far as its version says it goes (RecordVersion.h). A null text
    // is read as empty (TextFields.h tells which were null).
    static OwnedRecord fromRecord(const MessageRecord &record);

    // A version-3 message for the applet (receiverKind "Applet") with that name and
    // payload; every other text empty and every flag at its default.
    static OwnedRecord toApplet(std::u16string messageName, std::u16string payload = {});

    // The flat record of this version, these flags and texts, made afresh at each call.
    // Its texts borrow this object's strings: it is valid until a field changes, the
    // next call, or the object goes.
    const MessageRecord *record();

    std::u16string receiverKind;
    std::u16string receiverAppletID;
    std::u16string receiverAppletVersion;
    std::u16string receiverAppletInstanceID;
    std::u16string senderAppletID;
    std::u16string senderAppletVersion;
    std::u16string senderAppletInstanceID;
    std::u16string messageName;
    std::u16string payload;
    std::u16string extensionText;
    std::int32_t version = 3;
    std::uint8_t async = 0;
    std::uint8_t hostFlag1 = 1;
    std::uint8_t hostFlag2 = 0;
    std::uint8_t hostFlag3 = 0;
    std::uint8_t hostFlag4 = 0;
    std::uint8_t hostFlag5 = 0;

private:
    MessageRecord flat{};
};

}  // namespace pellar::kit
