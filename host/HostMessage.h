// A message as the host keeps it: owned copies of a record's texts and flags. Records
// the applet hands to sendMessage are valid during the call only, so the host copies
// them before any peer looks at them; inbound records borrow this message's texts.
#pragma once

#include <PellarAppBL/PellarAppBL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pellar::host {

struct HostMessage {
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

    // Copies an outbound record. A null text, which the applet must never send, is
    // read as empty and named in faults.
    static HostMessage fromRecord(const MessageRecord &record, std::vector<std::string> &faults);

    // A version-3 record whose texts borrow this message's strings; valid while the
    // message lives unchanged.
    MessageRecord toRecord() const;

    // Who receives the message: the core and the command center by kind (a message to
    // the core may name the applet it is about), other receivers by applet, or by kind
    // when no applet is named.
    const std::u16string &receiver() const {
        bool byKind = receiverKind == u"Core" || receiverKind == u"CmdCtr" || receiverAppletID.empty();
        return byKind ? receiverKind : receiverAppletID;
    }
};

} // namespace pellar::host
