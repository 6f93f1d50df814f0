// A message as the host keeps it: the kit's owned record, copied from what the applet
// hands to sendMessage (valid during the call only) before any peer looks at it;
// inbound messages are handed to processMessage as the record it makes.
#pragma once

#include <PellarAppBL/PellarAppBL.h>
#include <string>
#include <vector>

#include "kit/OwnedRecord.h"

namespace pellar::host {

struct HostMessage : kit::OwnedRecord {
    // Copies an outbound record. A null text, which the applet must never send, is
    // read as empty and named in faults, as is a version other than 3.
    static HostMessage fromRecord(const MessageRecord &record, std::vector<std::string> &faults);

    // Who receives the message: the core and the command center by kind (a message to
    // the core may name the applet it is about), other receivers by applet, or by kind
    // when no applet is named.
    const std::u16string &receiver() const {
        bool byKind = receiverKind == u"Core" || receiverKind == u"CmdCtr" || receiverAppletID.empty();
        return byKind ? receiverKind : receiverAppletID;
    }
};

}  // namespace pellar::host
