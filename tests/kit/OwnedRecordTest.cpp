// The kit's owned record and its table of text fields: a record is read only as far as
// its version says it goes (a short record lives in a heap block of exactly its size,
// so that the sanitizer build catches a read past it), and the flat view carries every
// field back.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "kit/OwnedRecord.h"
#include "kit/TextFields.h"

namespace pellar::kit {
namespace {

// A record with a distinct text in every field and a distinct value in every flag.
OwnedRecord everyFieldSet() {
    OwnedRecord owned;
    for (const TextField &field : textFields) {
        owned.*field.inOwned = u"text of " + std::u16string(field.name.begin(), field.name.end());
    }
    owned.async = 2;
    owned.hostFlag1 = 3;
    owned.hostFlag2 = 4;
    owned.hostFlag3 = 5;
    owned.hostFlag4 = 6;
    owned.hostFlag5 = 7;
    return owned;
}

struct FreeBlock {
    void operator()(void *block) const { std::free(block); }
};

// The record in a block of the size its version allows.
std::unique_ptr<MessageRecord, FreeBlock> inBlockOfItsSize(const MessageRecord &record) {
    const std::size_t size = record.version >= 2 ? sizeof(MessageRecord) : offsetof(MessageRecord, extensionText);
    void *block = std::malloc(size);
    std::memcpy(block, &record, size);
    return std::unique_ptr<MessageRecord, FreeBlock>(static_cast<MessageRecord *>(block));
}

TEST(OwnedRecord, ViewAndCopyCarryEveryField) {
    OwnedRecord source = everyFieldSet();
    const MessageRecord *view = source.record();
    EXPECT_EQ(view->padding0 + view->padding1, 0);
    const OwnedRecord copy = OwnedRecord::fromRecord(*view);
    for (const TextField &field : textFields) {
        EXPECT_EQ(copy.*field.inOwned, source.*field.inOwned) << field.name;
        EXPECT_EQ(view->*field.inRecord, (source.*field.inOwned).c_str()) << field.name << " borrows the string";
    }
    EXPECT_EQ(copy.version, 3);
    EXPECT_EQ(copy.async + copy.hostFlag1 + copy.hostFlag2, 2 + 3 + 4);
    EXPECT_EQ(copy.hostFlag3 + copy.hostFlag4 + copy.hostFlag5, 5 + 6 + 7);
}

struct VersionCase {
    std::int32_t version;
    bool extension;  // extensionText and hostFlag3 are read
    bool lastFlags;  // hostFlag4 and hostFlag5 are read
};

TEST(OwnedRecord, FieldsBeyondTheVersionAreNotRead) {
    const VersionCase cases[] = {{INT32_MIN, false, false}, {-1, false, false}, {0, false, false}, {1, false, false},
                                 {2, true, false},          {3, true, true},    {4, true, true}};
    for (const VersionCase &c : cases) {
        SCOPED_TRACE(c.version);
        OwnedRecord source = everyFieldSet();
        source.version = c.version;
        const auto block = inBlockOfItsSize(*source.record());
        const OwnedRecord copy = OwnedRecord::fromRecord(*block);
        EXPECT_EQ(copy.version, c.version);
        EXPECT_EQ(copy.payload, source.payload);
        EXPECT_EQ(copy.hostFlag2, source.hostFlag2);
        EXPECT_EQ(copy.extensionText, c.extension ? source.extensionText : u"");
        EXPECT_EQ(copy.hostFlag3, c.extension ? source.hostFlag3 : 0);
        EXPECT_EQ(copy.hostFlag4 + copy.hostFlag5, c.lastFlags ? source.hostFlag4 + source.hostFlag5 : 0);
    }
}

TEST(OwnedRecord, NullTextsReadAsEmptyAndAreNamedByTheirBits) {
    for (std::size_t i = 0; i < textFields.size(); ++i) {
        SCOPED_TRACE(textFields[i].name);
        OwnedRecord source = everyFieldSet();
        MessageRecord record = *source.record();
        record.*textFields[i].inRecord = nullptr;
        EXPECT_EQ(nullTextBits(record), 1u << i);
        EXPECT_EQ(OwnedRecord::fromRecord(record).*textFields[i].inOwned, u"");
        // A version-1 record has no extensionText to be null.
        record.version = 1;
        EXPECT_EQ(nullTextBits(record), textFields[i].required() ? 1u << i : 0u);
    }
}

TEST(OwnedRecord, TheTableNamesTheRecordsFieldsInOrder) {
    EXPECT_EQ(textFields.front().inRecord, &MessageRecord::receiverKind);
    EXPECT_EQ(textFields[7].inRecord, &MessageRecord::messageName);
    EXPECT_EQ(textFields[8].inRecord, &MessageRecord::payload);
    EXPECT_EQ(textFields.back().inRecord, &MessageRecord::extensionText);
    EXPECT_EQ(requiredTextBits, 0x1FFu) << "the nine texts before extensionText";
    for (std::size_t i = 0; i < textFields.size(); ++i) {
        EXPECT_EQ(textFieldIndex(textFields[i].name), i);
    }
    EXPECT_FALSE(textFieldIndex("padding0").has_value());
}

TEST(OwnedRecord, AMessageToTheAppletHasTheDefaults) {
    OwnedRecord message = OwnedRecord::toApplet(u"ShowView", u"<view/>");
    const MessageRecord *view = message.record();
    EXPECT_EQ(view->version, 3);
    EXPECT_EQ(std::u16string(view->receiverKind), u"Applet");
    EXPECT_EQ(std::u16string(view->messageName), u"ShowView");
    EXPECT_EQ(std::u16string(view->payload), u"<view/>");
    EXPECT_EQ(std::u16string(view->receiverAppletID), u"");
    EXPECT_EQ(view->hostFlag1, 1);
    EXPECT_EQ(view->async + view->hostFlag2 + view->hostFlag3 + view->hostFlag4 + view->hostFlag5, 0);
}

}  // namespace
}  // namespace pellar::kit
