// processMessage as a host sees it, with handlers of the test's own: how a record is
// checked, which processor serves it and how each kind of result comes back.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "PellarAppBL/PellarAppBL.h"
#include "boundary/FreeString.h"
#include "boundary/HostLog.h"
#include "kit/OwnedRecord.h"
#include "kit/TextFields.h"
#include "messaging/ProcessMessageManager.h"
#include "messaging/Registries.h"

namespace pellar {
namespace {

using test::FakeHost;

// Calls processMessage directly, without initialize: the fixture registers four payload handlers
// that run on its AnswerBook and points hostLogFunction at a FakeHost. The tests then check the
// returned pointer, the free slot and the log lines together. An answer is either static text with
// a null slot, an allocated copy with freeString in the slot, or, when the caller passes no slot,
// text the applet keeps. The handler table, the processor registry and the log function outlive a
// test, so SetUp and TearDown must stay in step.
const char16_t *const successLiteral = u"Success";

// Handlers bound to a processor of the test's own (payload entries run on their target).
class AnswerBook : public ProcessMessageManager {
public:
    HandlerResult literal(std::u16string_view /*payload*/) { return HandlerResult::of(successLiteral); }
    // Keeps the payload before answering, so a test can tell whether a handler ran at all. An
    // empty payload gives an empty text.
    HandlerResult echo(std::u16string_view payload) {
        seenPayloads.emplace_back(payload);
        return HandlerResult{std::u16string(payload), nullptr};
    }
    HandlerResult broken(std::u16string_view /*payload*/) { throw std::runtime_error("handler broke"); }
    // Separate from broken because running out of memory has a fault text of its own, not the
    // exception's what().
    HandlerResult exhausted(std::u16string_view /*payload*/) { throw std::bad_alloc(); }

    std::vector<std::u16string> seenPayloads;
};

// A processor listed in processorRegistry: records what reaches it.
class ListedProcessor : public ProcessMessageManager {
public:
    // Answers without consulting the payload handlers, so even a name that has one, such as
    // test.literal, ends here when this processor is picked.
    bool dispatch(const MessageRecord &record, HandlerResult &result) override {
        served.emplace_back(record.messageName);
        result = HandlerResult::of(u"listed");
        return true;
    }
    std::vector<std::u16string> served;
};

class ProcessMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        add(u"test.literal", &AnswerBook::literal);
        add(u"test.echo", &AnswerBook::echo);
        add(u"test.broken", &AnswerBook::broken);
        add(u"test.exhausted", &AnswerBook::exhausted);
        hostLogFunction = host.callbacks().log;
    }
    // The entries hold the address of book, which dies with the fixture; one left behind would
    // send a later message to a dead object. A name added in SetUp must be erased here too.
    void TearDown() override {
        for (const char16_t *name : {u"test.literal", u"test.echo", u"test.broken", u"test.exhausted"}) {
            payloadHandlers().erase(name);
        }
        processorRegistry().clear();
        hostLogFunction = nullptr;
    }
    void add(const char16_t *name, HandlerResult (AnswerBook::*handler)(std::u16string_view)) {
        // The cast turns an AnswerBook member pointer into the registry's common handler type.
        // That holds only because the target stored beside it, book, really is an AnswerBook.
        payloadHandlers()[name] = PayloadHandlerEntry{static_cast<PayloadHandler>(handler), &book};
    }
    // A free slot that holds garbage until the library writes it.
    static FreeStringCallback untouchedSlot() {
        // The value 1 is neither null nor the address of freeString, so a slot the library forgot
        // to write fails either check. It must never be called.
        return reinterpret_cast<FreeStringCallback>(static_cast<std::uintptr_t>(0x1));
    }

    FakeHost host;
    AnswerBook book;
};

TEST_F(ProcessMessageTest, NullRecordOrNullTextIsRejected) {
    FreeStringCallback slot = untouchedSlot();
    EXPECT_EQ(processMessage(nullptr, &slot), invalidArgumentsAnswer);
    EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(processMessage(nullptr, nullptr), invalidArgumentsAnswer);

    for (const kit::TextField &field : kit::textFields) {
        // Optional texts may be null, so only the required ones are tried.
        if (!field.required()) {
            continue;
        }
        SCOPED_TRACE(field.name);
        auto message = kit::OwnedRecord::toApplet(u"test.echo", u"p");
        // A shallow copy: its other texts still lie in message, which must outlive it. Only one
        // pointer is nulled per round, so each required field is proved on its own.
        MessageRecord record = *message.record();
        record.*field.inRecord = nullptr;
        slot = untouchedSlot();
        EXPECT_EQ(processMessage(&record, &slot), invalidArgumentsAnswer);
        EXPECT_EQ(slot, nullptr);
        EXPECT_EQ(processMessage(&record, nullptr), invalidArgumentsAnswer);
    }
    // The records name test.echo, so one that slipped through would have left its payload here.
    // The rejection also writes no log line.
    EXPECT_TRUE(book.seenPayloads.empty());
    EXPECT_TRUE(host.logs().empty());
    EXPECT_EQ(std::u16string(invalidArgumentsAnswer), u"InvalidArguments");
}

TEST_F(ProcessMessageTest, LiteralComesBackAsItsStaticPointer) {
    auto message = kit::OwnedRecord::toApplet(u"test.literal");
    FreeStringCallback slot = untouchedSlot();
    // Both sides are pointers, so this compares addresses: a copy with equal text would fail.
    EXPECT_EQ(processMessage(message.record(), &slot), successLiteral);
    EXPECT_EQ(slot, nullptr);
}

TEST_F(ProcessMessageTest, TextComesBackAsAnAllocatedCopyWithFreeString) {
    auto message = kit::OwnedRecord::toApplet(u"test.echo", u"<answer>1</answer>");
    FreeStringCallback slot = untouchedSlot();
    const char16_t *answer = processMessage(message.record(), &slot);
    ASSERT_EQ(slot, &freeString);
    EXPECT_EQ(std::u16string(answer), u"<answer>1</answer>");
    EXPECT_NE(static_cast<const void *>(answer), static_cast<const void *>(book.seenPayloads.back().c_str()));
    EXPECT_TRUE(slot(answer));  // a wrong allocator or a double free shows in the sanitizer build
    EXPECT_TRUE(freeString(nullptr));
}

TEST_F(ProcessMessageTest, EmptyTextAndUnservedNameGiveTheStaticEmptyString) {
    for (const char16_t *name : {u"test.echo", u"test.unknown"}) {
        // The length is enough to tell the rounds apart: 9 for test.echo, 12 for test.unknown.
        SCOPED_TRACE(std::u16string(name).size());
        auto message = kit::OwnedRecord::toApplet(name);
        FreeStringCallback slot = untouchedSlot();
        EXPECT_EQ(processMessage(message.record(), &slot), emptyAnswer);
        EXPECT_EQ(slot, nullptr);
    }
}

TEST_F(ProcessMessageTest, AllEmptyTextsAreAValidRecord) {
    kit::OwnedRecord message;  // every text empty
    FreeStringCallback slot = untouchedSlot();
    EXPECT_EQ(processMessage(message.record(), &slot), emptyAnswer);
    ASSERT_EQ(host.logs().size(), 1u);
    // The empty name is looked up like any other and not found; the log line carries the format
    // and then its argument, the empty name.
    EXPECT_EQ(host.logs()[0].trailingTexts, (std::vector<std::u16string>{u"WARN: %s message is not defined", u""}));
}

// Without a slot the host cannot free a copy: the answer stays the applet's and is
// valid until the next call, so nothing leaks and nothing is written through null.
TEST_F(ProcessMessageTest, TextWithoutFreeSlotStaysValidUntilTheNextCall) {
    auto first = kit::OwnedRecord::toApplet(u"test.echo", u"first answer");
    const char16_t *answer = processMessage(first.record(), nullptr);
    EXPECT_EQ(std::u16string(answer), u"first answer");
    // The first answer is read before this point because the second call may overwrite or release
    // it.
    auto second = kit::OwnedRecord::toApplet(u"test.echo", u"second");
    EXPECT_EQ(std::u16string(processMessage(second.record(), nullptr)), u"second");
}

TEST_F(ProcessMessageTest, Version1RecordEndingBeforeExtensionTextIsServed) {
    auto message = kit::OwnedRecord::toApplet(u"test.echo", u"v1 payload");
    // Must be set before record() is called below, so that the copied bytes carry version 1.
    message.version = 1;
    constexpr std::size_t version1Size = offsetof(MessageRecord, extensionText);
    // The block ends exactly where extensionText would begin, so a read of that field runs past
    // the allocation, where a sanitizer can catch it.
    void *block = std::malloc(version1Size);
    ASSERT_NE(block, nullptr);
    std::memcpy(block, message.record(), version1Size);
    FreeStringCallback slot = untouchedSlot();
    const char16_t *answer = processMessage(static_cast<const MessageRecord *>(block), &slot);
    std::free(block);
    ASSERT_EQ(slot, &freeString);
    EXPECT_EQ(std::u16string(answer), u"v1 payload");
    slot(answer);
}

TEST_F(ProcessMessageTest, FailingHandlerGivesEmptyAnswerAndOneFaultLine) {
    struct Case {
        const char16_t *name;
        const char16_t *line;
    };
    for (const Case &failure : {Case{u"test.broken", u"processMessage failed: handler broke"},
                                Case{u"test.exhausted", u"processMessage failed: out of memory"}}) {
        host.clear();
        auto message = kit::OwnedRecord::toApplet(failure.name);
        FreeStringCallback slot = untouchedSlot();
        EXPECT_EQ(processMessage(message.record(), &slot), emptyAnswer);
        EXPECT_EQ(slot, nullptr);
        ASSERT_EQ(host.logs().size(), 1u);
        EXPECT_EQ(host.logs()[0].level, PELLARAPPBL_LOG_FAULT);
        EXPECT_EQ(host.logs()[0].module, u"PellarAppBL");
        EXPECT_EQ(host.logs()[0].component, u"");
        EXPECT_EQ(host.logs()[0].text, failure.line);
    }
    // Without a log function the fault line has nowhere to go, yet the failure must still end in
    // the empty answer.
    hostLogFunction = nullptr;
    auto message = kit::OwnedRecord::toApplet(u"test.broken");
    EXPECT_EQ(processMessage(message.record(), nullptr), emptyAnswer);
}

TEST_F(ProcessMessageTest, ReceiverInstanceListedInTheRegistryPicksItsProcessor) {
    auto owned = std::make_unique<ListedProcessor>();
    // The registry takes over the pointer but the object stays where it is, so this reference
    // holds until TearDown clears the registry.
    const ListedProcessor &listed = *owned;
    processorRegistry()[u"instance-2"] = std::move(owned);
    processorRegistry()[u"instance-null"] = nullptr;

    // This name also has a payload handler, so the answer tells who served it: "listed" from the
    // processor, "Success" from the handler.
    auto toListed = kit::OwnedRecord::toApplet(u"test.literal");
    toListed.receiverAppletInstanceID = u"instance-2";
    EXPECT_EQ(std::u16string(processMessage(toListed.record(), nullptr)), u"listed");
    EXPECT_EQ(listed.served, std::vector<std::u16string>{u"test.literal"});

    // A listed null counts as absent, and so does an ID that differs in case only.
    for (const char16_t *instance : {u"instance-null", u"Instance-2", u""}) {
        auto toPanel = kit::OwnedRecord::toApplet(u"test.literal");
        toPanel.receiverAppletInstanceID = instance;
        EXPECT_EQ(processMessage(toPanel.record(), nullptr), successLiteral);
    }
    EXPECT_EQ(listed.served.size(), 1u);
}

}  // namespace
}  // namespace pellar
