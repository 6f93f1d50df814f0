/*
 * Converts between the applet interface's borrowed message records and messages that own their
 * texts. Copying in collects faults instead of stopping, so a malformed record still yields a
 * message; copying out always produces the version-3 layout.
 */
#include "HostMessage.h"

#include "Utf.h"

namespace pellar::host {
namespace {

// A null adds a fault naming the field and then goes on to copyOf all the same, which therefore
// has to accept null. One record can report several null fields this way.
std::u16string take(const char16_t *text, const char *field, std::vector<std::string> &faults) {
    if (text == nullptr) {
        faults.push_back(std::string("the applet sent a record with a null ") + field);
    }
    return copyOf(text);
}

} // namespace

HostMessage HostMessage::fromRecord(const MessageRecord &record, std::vector<std::string> &faults) {
    HostMessage m;
    m.version = record.version;
    // A wrong version is reported, but the copying goes on. A version-2 record gives this fault,
    // has its extensionText and hostFlag3 read, and leaves hostFlag4 and hostFlag5 at their
    // default 0.
    if (record.version != 3) {
        faults.push_back("the applet sent a record of version " + std::to_string(record.version) + ", not 3");
    }
    m.receiverKind = take(record.receiverKind, "receiverKind", faults);
    m.receiverAppletID = take(record.receiverAppletID, "receiverAppletID", faults);
    m.receiverAppletVersion = take(record.receiverAppletVersion, "receiverAppletVersion", faults);
    m.receiverAppletInstanceID = take(record.receiverAppletInstanceID, "receiverAppletInstanceID", faults);
    m.senderAppletID = take(record.senderAppletID, "senderAppletID", faults);
    m.senderAppletVersion = take(record.senderAppletVersion, "senderAppletVersion", faults);
    m.senderAppletInstanceID = take(record.senderAppletInstanceID, "senderAppletInstanceID", faults);
    m.messageName = take(record.messageName, "messageName", faults);
    m.payload = take(record.payload, "payload", faults);
    m.async = record.async;
    m.hostFlag1 = record.hostFlag1;
    m.hostFlag2 = record.hostFlag2;
    // Records sent by the applet carry version 3; the later fields are read only when
    // the record says they are there.
    if (record.version >= 2) {
        m.extensionText = take(record.extensionText, "extensionText", faults);
        m.hostFlag3 = record.hostFlag3;
    }
    if (record.version >= 3) {
        m.hostFlag4 = record.hostFlag4;
        m.hostFlag5 = record.hostFlag5;
    }
    return m;
}

MessageRecord HostMessage::toRecord() const {
    MessageRecord r{};
    // Written as 3 whatever the version member holds, since the fields that versions 2 and 3 add
    // are filled in below. The text pointers are never null, because c_str() of an empty string
    // points at a terminator.
    r.version = 3;
    r.receiverKind = receiverKind.c_str();
    r.receiverAppletID = receiverAppletID.c_str();
    r.receiverAppletVersion = receiverAppletVersion.c_str();
    r.receiverAppletInstanceID = receiverAppletInstanceID.c_str();
    r.senderAppletID = senderAppletID.c_str();
    r.senderAppletVersion = senderAppletVersion.c_str();
    r.senderAppletInstanceID = senderAppletInstanceID.c_str();
    r.messageName = messageName.c_str();
    r.payload = payload.c_str();
    r.async = async;
    r.hostFlag1 = hostFlag1;
    r.hostFlag2 = hostFlag2;
    r.extensionText = extensionText.c_str();
    r.hostFlag3 = hostFlag3;
    r.hostFlag4 = hostFlag4;
    r.hostFlag5 = hostFlag5;
    return r;
}

} // namespace pellar::host
