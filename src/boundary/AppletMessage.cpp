#include "boundary/AppletMessage.h"

#include <utility>

namespace pellar {

namespace {

// A null text on an inbound record is read as empty: the validity check of
// processMessage rejects null in the nine main texts, but a host may still hand a
// null extensionText on a version-2 or 3 record.
std::u16string textOf(const char16_t *text) { return text == nullptr ? std::u16string() : std::u16string(text); }

}  // namespace

AppletMessage AppletMessage::fromRecord(const MessageRecord &source) {
    AppletMessage message;
    // Field by field: a version-1 record may end right before extensionText, so
    // nothing from there on is touched unless the version says it exists.
    message.receiverKind = textOf(source.receiverKind);
    message.receiverAppletID = textOf(source.receiverAppletID);
    message.receiverAppletVersion = textOf(source.receiverAppletVersion);
    message.receiverAppletInstanceID = textOf(source.receiverAppletInstanceID);
    message.senderAppletID = textOf(source.senderAppletID);
    message.senderAppletVersion = textOf(source.senderAppletVersion);
    message.senderAppletInstanceID = textOf(source.senderAppletInstanceID);
    message.messageName = textOf(source.messageName);
    message.payload = textOf(source.payload);
    message.async = source.async;
    message.hostFlag1 = source.hostFlag1;
    message.hostFlag2 = source.hostFlag2;
    const std::int32_t version = source.version;
    if (version >= 2) {
        message.extensionText = textOf(source.extensionText);
        message.hostFlag3 = source.hostFlag3;
    }
    if (version >= 3) {
        message.hostFlag4 = source.hostFlag4;
        message.hostFlag5 = source.hostFlag5;
    }
    return message;
}

AppletMessage &AppletMessage::operator=(const AppletMessage &other) {
    if (this != &other) {
        AppletMessage copy(other);
        *this = std::move(copy);
    }
    return *this;
}

MessageRecord *AppletMessage::toRecord() {
    MessageRecord *const flat = record.get();
    flat->version = PELLARAPPBL_RECORD_VERSION;
    flat->receiverKind = receiverKind.c_str();
    flat->receiverAppletID = receiverAppletID.c_str();
    flat->receiverAppletVersion = receiverAppletVersion.c_str();
    flat->receiverAppletInstanceID = receiverAppletInstanceID.c_str();
    flat->senderAppletID = senderAppletID.c_str();
    flat->senderAppletVersion = senderAppletVersion.c_str();
    flat->senderAppletInstanceID = senderAppletInstanceID.c_str();
    flat->messageName = messageName.c_str();
    flat->payload = payload.c_str();
    flat->async = async;
    flat->hostFlag1 = hostFlag1;
    flat->hostFlag2 = hostFlag2;
    flat->padding0 = 0;
    flat->extensionText = extensionText.c_str();
    flat->hostFlag3 = hostFlag3;
    flat->hostFlag4 = hostFlag4;
    flat->hostFlag5 = hostFlag5;
    flat->padding1 = 0;
    return flat;
}

}  // namespace pellar
