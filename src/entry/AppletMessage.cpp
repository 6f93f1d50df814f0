#include "entry/AppletMessage.h"

#include <cstdlib>
#include <new>
#include <utility>

namespace pellar {

namespace {

// A zero-filled record block of the message's own; released with std::free.
MessageRecord *allocateRecord() {
    void *block = std::calloc(1, sizeof(MessageRecord));
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    return static_cast<MessageRecord *>(block);
}

// A null text on an inbound record is read as empty: the validity check of
// processMessage rejects null in the nine main texts, but a host may still hand a
// null extensionText on a version-2 or 3 record.
std::u16string textOf(const char16_t *text) { return text == nullptr ? std::u16string() : std::u16string(text); }

}  // namespace

AppletMessage::AppletMessage() : record(allocateRecord()) { record->version = 1; }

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
    message.record->version = 0;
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

AppletMessage::AppletMessage(const AppletMessage &other)
    : receiverKind(other.receiverKind),
      receiverAppletID(other.receiverAppletID),
      receiverAppletVersion(other.receiverAppletVersion),
      receiverAppletInstanceID(other.receiverAppletInstanceID),
      senderAppletID(other.senderAppletID),
      senderAppletVersion(other.senderAppletVersion),
      senderAppletInstanceID(other.senderAppletInstanceID),
      extensionText(other.extensionText),
      messageName(other.messageName),
      payload(other.payload),
      async(other.async),
      hostFlag1(other.hostFlag1),
      hostFlag2(other.hostFlag2),
      hostFlag3(other.hostFlag3),
      hostFlag4(other.hostFlag4),
      hostFlag5(other.hostFlag5),
      record(allocateRecord()) {}

AppletMessage &AppletMessage::operator=(const AppletMessage &other) {
    if (this != &other) {
        AppletMessage copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// A moved-from message gives its block away; toRecord allocates a new one should the
// moved-from object be sent after all.
AppletMessage::AppletMessage(AppletMessage &&other) noexcept
    : receiverKind(std::move(other.receiverKind)),
      receiverAppletID(std::move(other.receiverAppletID)),
      receiverAppletVersion(std::move(other.receiverAppletVersion)),
      receiverAppletInstanceID(std::move(other.receiverAppletInstanceID)),
      senderAppletID(std::move(other.senderAppletID)),
      senderAppletVersion(std::move(other.senderAppletVersion)),
      senderAppletInstanceID(std::move(other.senderAppletInstanceID)),
      extensionText(std::move(other.extensionText)),
      messageName(std::move(other.messageName)),
      payload(std::move(other.payload)),
      async(other.async),
      hostFlag1(other.hostFlag1),
      hostFlag2(other.hostFlag2),
      hostFlag3(other.hostFlag3),
      hostFlag4(other.hostFlag4),
      hostFlag5(other.hostFlag5),
      record(std::exchange(other.record, nullptr)) {}

AppletMessage &AppletMessage::operator=(AppletMessage &&other) noexcept {
    if (this != &other) {
        receiverKind = std::move(other.receiverKind);
        receiverAppletID = std::move(other.receiverAppletID);
        receiverAppletVersion = std::move(other.receiverAppletVersion);
        receiverAppletInstanceID = std::move(other.receiverAppletInstanceID);
        senderAppletID = std::move(other.senderAppletID);
        senderAppletVersion = std::move(other.senderAppletVersion);
        senderAppletInstanceID = std::move(other.senderAppletInstanceID);
        extensionText = std::move(other.extensionText);
        messageName = std::move(other.messageName);
        payload = std::move(other.payload);
        async = other.async;
        hostFlag1 = other.hostFlag1;
        hostFlag2 = other.hostFlag2;
        hostFlag3 = other.hostFlag3;
        hostFlag4 = other.hostFlag4;
        hostFlag5 = other.hostFlag5;
        std::swap(record, other.record);
    }
    return *this;
}

AppletMessage::~AppletMessage() { std::free(record); }

MessageRecord *AppletMessage::toRecord() {
    if (record == nullptr) {
        record = allocateRecord();
    }
    record->version = 3;
    record->receiverKind = receiverKind.c_str();
    record->receiverAppletID = receiverAppletID.c_str();
    record->receiverAppletVersion = receiverAppletVersion.c_str();
    record->receiverAppletInstanceID = receiverAppletInstanceID.c_str();
    record->senderAppletID = senderAppletID.c_str();
    record->senderAppletVersion = senderAppletVersion.c_str();
    record->senderAppletInstanceID = senderAppletInstanceID.c_str();
    record->messageName = messageName.c_str();
    record->payload = payload.c_str();
    record->async = async;
    record->hostFlag1 = hostFlag1;
    record->hostFlag2 = hostFlag2;
    record->padding0 = 0;
    record->extensionText = extensionText.c_str();
    record->hostFlag3 = hostFlag3;
    record->hostFlag4 = hostFlag4;
    record->hostFlag5 = hostFlag5;
    record->padding1 = 0;
    return record;
}

}  // namespace pellar
