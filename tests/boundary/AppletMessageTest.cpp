#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "boundary/AppletMessage.h"
#include "kit/TextFields.h"

namespace pellar {
namespace {

// An inbound record with distinct texts in every field, so that a text copied into the
// wrong field shows.
struct RecordTexts {
    std::u16string kind = u"Core", id = u"rid", version = u"rv", instance = u"ri", senderID = u"sid",
                   senderVersion = u"sv", senderInstance = u"si", name = u"Name", payload = u"<p/>", extension = u"ext";

    void fill(MessageRecord &record) const {
        record.receiverKind = kind.c_str();
        record.receiverAppletID = id.c_str();
        record.receiverAppletVersion = version.c_str();
        record.receiverAppletInstanceID = instance.c_str();
        record.senderAppletID = senderID.c_str();
        record.senderAppletVersion = senderVersion.c_str();
        record.senderAppletInstanceID = senderInstance.c_str();
        record.messageName = name.c_str();
        record.payload = payload.c_str();
        record.async = 1;
        record.hostFlag1 = 2;
        record.hostFlag2 = 3;
    }
};

struct FreeBlock {
    void operator()(void *block) const { std::free(block); }
};

void expectNineTexts(const AppletMessage &message, const RecordTexts &texts) {
    EXPECT_EQ(message.receiverKind, texts.kind);
    EXPECT_EQ(message.receiverAppletID, texts.id);
    EXPECT_EQ(message.receiverAppletVersion, texts.version);
    EXPECT_EQ(message.receiverAppletInstanceID, texts.instance);
    EXPECT_EQ(message.senderAppletID, texts.senderID);
    EXPECT_EQ(message.senderAppletVersion, texts.senderVersion);
    EXPECT_EQ(message.senderAppletInstanceID, texts.senderInstance);
    EXPECT_EQ(message.messageName, texts.name);
    EXPECT_EQ(message.payload, texts.payload);
    EXPECT_EQ(message.async, 1);
    EXPECT_EQ(message.hostFlag1, 2);
    EXPECT_EQ(message.hostFlag2, 3);
}

TEST(AppletMessage, DefaultMessageGoesOutAsVersion3WithDefaults) {
    AppletMessage message;
    const MessageRecord *record = message.toRecord();
    EXPECT_EQ(record->version, PELLARAPPBL_RECORD_VERSION);
    EXPECT_EQ(std::u16string(record->receiverKind), u"Invalid");
    for (const char16_t *text :
         {record->receiverAppletID, record->receiverAppletVersion, record->receiverAppletInstanceID,
          record->senderAppletID, record->senderAppletVersion, record->senderAppletInstanceID, record->messageName,
          record->payload, record->extensionText}) {
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(std::u16string(text), u"");
    }
    EXPECT_EQ(record->async, 0);
    EXPECT_EQ(record->hostFlag1, 1);
    EXPECT_EQ(record->hostFlag2 + record->hostFlag3 + record->hostFlag4 + record->hostFlag5, 0);
    EXPECT_EQ(record->padding0 + record->padding1, 0);
}

// A version-1 record may end right before extensionText: it lives in a heap block of
// exactly that size, so that the sanitizer build catches any read past it.
TEST(AppletMessage, Version1RecordIsNotReadPastItsEnd) {
    const RecordTexts texts;
    for (const std::int32_t version : {1, 0, -1, -2147483647 - 1}) {
        SCOPED_TRACE(version);
        constexpr std::size_t version1Size = offsetof(MessageRecord, extensionText);
        MessageRecord full{};
        texts.fill(full);
        full.version = version;
        const std::unique_ptr<void, FreeBlock> block(std::malloc(version1Size));
        ASSERT_NE(block, nullptr);
        std::memcpy(block.get(), &full, version1Size);

        const AppletMessage message = AppletMessage::fromRecord(*static_cast<const MessageRecord *>(block.get()));
        expectNineTexts(message, texts);
        EXPECT_EQ(message.extensionText, u"");
        EXPECT_EQ(message.hostFlag3 + message.hostFlag4 + message.hostFlag5, 0);
    }
}

TEST(AppletMessage, LaterVersionsAddTheirFields) {
    const RecordTexts texts;
    struct Case {
        std::int32_t version;
        const char16_t *extension;
        std::uint8_t flag3, flag4, flag5;
    };
    for (const Case &expected : {Case{2, u"ext", 7, 0, 0}, Case{3, u"ext", 7, 8, 9}, Case{4, u"ext", 7, 8, 9}}) {
        SCOPED_TRACE(expected.version);
        MessageRecord record{};
        texts.fill(record);
        record.version = expected.version;
        record.extensionText = texts.extension.c_str();
        record.hostFlag3 = 7;
        record.hostFlag4 = 8;
        record.hostFlag5 = 9;
        const AppletMessage message = AppletMessage::fromRecord(record);
        expectNineTexts(message, texts);
        EXPECT_EQ(message.extensionText, expected.extension);
        EXPECT_EQ(message.hostFlag3, expected.flag3);
        EXPECT_EQ(message.hostFlag4, expected.flag4);
        EXPECT_EQ(message.hostFlag5, expected.flag5);
    }
}

TEST(AppletMessage, NullExtensionTextOfLaterVersionsReadsAsEmpty) {
    const RecordTexts texts;
    for (const std::int32_t version : {2, 3}) {
        MessageRecord record{};
        texts.fill(record);
        record.version = version;
        record.extensionText = nullptr;
        EXPECT_EQ(AppletMessage::fromRecord(record).extensionText, u"") << version;
    }
}

TEST(AppletMessage, Version3RecordSurvivesTheRoundTrip) {
    const RecordTexts texts;
    MessageRecord inbound{};
    texts.fill(inbound);
    inbound.version = 3;
    inbound.extensionText = texts.extension.c_str();
    inbound.hostFlag3 = 4;
    inbound.hostFlag4 = 5;
    inbound.hostFlag5 = 6;
    AppletMessage message = AppletMessage::fromRecord(inbound);
    const MessageRecord *outbound = message.toRecord();
    ASSERT_NE(outbound, &inbound);
    EXPECT_EQ(outbound->version, PELLARAPPBL_RECORD_VERSION);
    for (const kit::TextField &field : kit::textFields) {
        EXPECT_EQ(std::u16string(outbound->*field.inRecord), std::u16string(inbound.*field.inRecord)) << field.name;
        EXPECT_NE(outbound->*field.inRecord, inbound.*field.inRecord) << "the message must hold its own copy";
    }
    EXPECT_EQ(outbound->async, 1);
    EXPECT_EQ(outbound->hostFlag1, 2);
    EXPECT_EQ(outbound->hostFlag2, 3);
    EXPECT_EQ(outbound->hostFlag3, 4);
    EXPECT_EQ(outbound->hostFlag4, 5);
    EXPECT_EQ(outbound->hostFlag5, 6);
    EXPECT_EQ(outbound->padding0 + outbound->padding1, 0);
}

TEST(AppletMessage, CopyHasItsOwnRecordAndOutlivesTheSource) {
    auto source = std::make_unique<AppletMessage>();
    source->messageName = u"Ping";
    source->payload = u"<a/>";
    source->extensionText = u"x";
    source->async = 1;
    source->hostFlag5 = 5;
    const MessageRecord *sourceRecord = source->toRecord();

    AppletMessage copy(*source);
    MessageRecord *copyRecord = copy.toRecord();
    EXPECT_NE(copyRecord, sourceRecord);
    source.reset();

    EXPECT_EQ(copy.toRecord(), copyRecord) << "one message keeps one block";
    EXPECT_EQ(std::u16string(copyRecord->messageName), u"Ping");
    EXPECT_EQ(std::u16string(copyRecord->payload), u"<a/>");
    EXPECT_EQ(std::u16string(copyRecord->extensionText), u"x");
    EXPECT_EQ(copyRecord->async, 1);
    EXPECT_EQ(copyRecord->hostFlag5, 5);
}

TEST(AppletMessage, AssignedAndMovedMessagesStaySendable) {
    AppletMessage first;
    first.messageName = u"First";
    AppletMessage second;
    second = first;
    EXPECT_NE(second.toRecord(), first.toRecord());
    EXPECT_EQ(std::u16string(second.toRecord()->messageName), u"First");

    AppletMessage moved(std::move(first));
    EXPECT_EQ(std::u16string(moved.toRecord()->messageName), u"First");
    // NOLINTNEXTLINE(bugprone-use-after-move): a moved-from message must still be safe to send
    EXPECT_NE(first.toRecord(), nullptr);
}

}  // namespace
}  // namespace pellar
