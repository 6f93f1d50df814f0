// The three exported functions of a freshly loaded library, as a host calls them.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "LibraryTest.h"

namespace pellar::test {
namespace {

// The log test expects exactly this text back after "Initialize called: ", so both sides follow a
// change made here.
const std::u16string launchText = launchArguments(u"Pellview_BL", u"1.0", u"inst-1", u"/opt/Pellview");

// What a free slot holds before the library writes it.
bool notAFreeFunction(const char16_t * /*text*/) {
    // The address of this function serves as a non-null marker: a slot that reads null after a
    // call proves that the library wrote it.
    ADD_FAILURE() << "called a free function the library never handed out";
    return false;
}

using BoundaryEntryTest = LibraryTest;

TEST_F(BoundaryEntryTest, InitializeWithANullArgumentDoesNothing) {
    // A refused call returns 0 just like a successful one, so only the empty log and sent lists
    // show that nothing ran.
    EXPECT_EQ(library.initialize(nullptr, &host.callbacks()), 0);
    EXPECT_EQ(library.initialize(launchText.c_str(), nullptr), 0);
    EXPECT_TRUE(host.logs().empty());
    EXPECT_TRUE(host.sent().empty());
    // Nothing was stored: an unserved message still logs nothing.
    process(u"Unknown");
    EXPECT_TRUE(host.logs().empty());
}

TEST_F(BoundaryEntryTest, InitializeLogsItsLaunchTextAndReturnsZero) {
    EXPECT_EQ(initialize(launchText), 0);
    // ASSERT rather than EXPECT, because indexing an empty list on the next line would be
    // undefined behaviour.
    ASSERT_FALSE(host.logs().empty());
    const LogLine &first = host.logs()[0];
    EXPECT_EQ(first.level, PELLARAPPBL_LOG_PROGRESS);
    EXPECT_EQ(first.module, u"PellarAppBL");
    EXPECT_EQ(first.component, u"");
    // The joined text is empty only if both parts are, so one check covers two fields.
    EXPECT_EQ(first.text1 + first.text2, u"");
    EXPECT_EQ(first.format, u"Initialize called: %s");
    EXPECT_EQ(first.text, u"Initialize called: " + launchText);
}

TEST_F(BoundaryEntryTest, WithoutALogFunctionNothingIsLogged) {
    // Cleared before initialize, so the library is handed a table that has no log function from
    // the start.
    host.callbacks().log = nullptr;
    EXPECT_EQ(initialize(launchText), 0);
    EXPECT_EQ(process(u"NoSuchMessage").text, u"");
    EXPECT_EQ(finalize(u"bye"), 1);
    EXPECT_TRUE(host.logs().empty());
    EXPECT_FALSE(host.sent().empty()) << "the set-up still runs";
}

TEST_F(BoundaryEntryTest, FinalizeRunsTheShutdownAndMessagesAreStillServed) {
    initialize(launchText);
    // A null text gives 0 where a real one gives 1. Clearing the host afterwards makes the count
    // below cover the second finalize alone.
    EXPECT_EQ(library.finalize(nullptr), 0);
    host.clear();
    EXPECT_EQ(finalize(u"bye"), 1);
    ASSERT_EQ(host.logs().size(), 1u);
    EXPECT_EQ(host.logs()[0].level, PELLARAPPBL_LOG_PROGRESS);
    EXPECT_EQ(host.logs()[0].component, u"");
    EXPECT_EQ(host.logs()[0].format, u"Finalize called: %s");
    EXPECT_EQ(host.logs()[0].text, u"Finalize called: bye");
    EXPECT_EQ(process(u"ShowView", u"<view/>").text, u"Success");
}

TEST_F(BoundaryEntryTest, InvalidRecordsGetTheStaticInvalidArgumentsLiteral) {
    initialize(launchText);
    host.clear();
    FreeStringCallback slot = &notAFreeFunction;
    const char16_t *invalid = library.processMessage(nullptr, &slot);
    EXPECT_EQ(slot, nullptr);
    ASSERT_NE(invalid, nullptr);
    EXPECT_EQ(std::u16string(invalid), u"InvalidArguments");
    // Two char16_t pointers are compared by address here, not by content, and a null slot must be
    // accepted as well.
    EXPECT_EQ(library.processMessage(nullptr, nullptr), invalid);

    auto message = kit::OwnedRecord::toApplet(u"ShowView", u"<view/>");
    // This copies the struct only, so clearing the payload below leaves the message's own record
    // as it was.
    MessageRecord record = *message.record();
    record.payload = nullptr;
    // The previous call left null in the slot; without setting the marker again, the check below
    // would pass even if nothing were written.
    slot = &notAFreeFunction;
    EXPECT_EQ(library.processMessage(&record, &slot), invalid) << "the very same static literal";
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(host.logs().empty());
    EXPECT_TRUE(host.sent().empty());
}

TEST_F(BoundaryEntryTest, StaticAnswersComeWithoutAFreeFunction) {
    initialize(launchText);
    host.clear();
    const Reply success = process(u"ShowView", u"<view/>");
    EXPECT_EQ(success.text, u"Success");
    EXPECT_EQ(success.freeFunction, nullptr);
    EXPECT_EQ(process(u"ShowView", u"<other/>").pointer, success.pointer) << "a literal, not a copy";

    // A served DumpUILogs and an unserved name return the same pointer, so the reply alone cannot
    // tell a host which of them happened.
    const Reply empty = process(u"DumpUILogs", u"<xmldata/>");
    EXPECT_EQ(empty.text, u"");
    EXPECT_EQ(empty.freeFunction, nullptr);
    // Names are matched with their case: "ShowView" is served, "showview" is not.
    const Reply unserved = process(u"showview");
    EXPECT_EQ(unserved.pointer, empty.pointer) << "one static empty string";
    EXPECT_EQ(unserved.freeFunction, nullptr);
}

TEST_F(BoundaryEntryTest, UnservedNameWritesOneWarning) {
    initialize(launchText);
    host.clear();
    auto blank = kit::OwnedRecord::toApplet(u"");
    blank.receiverKind = u"";
    EXPECT_EQ(process(blank).text, u"") << "a record of empty texts is valid";
    // The trailing space matters: names are not trimmed, so "Init " does not reach the handler of
    // "Init".
    EXPECT_EQ(process(u"Init ").text, u"");
    // One line for each of the two calls, in call order, which lets the checks after the loop tell
    // them apart by index.
    ASSERT_EQ(host.logs().size(), 2u);
    for (const LogLine &line : host.logs()) {
        EXPECT_EQ(line.level, PELLARAPPBL_LOG_WARNING);
        EXPECT_EQ(line.module, u"PellarAppBL");
        EXPECT_EQ(line.component, u"ProcessMessageManager");
        EXPECT_EQ(line.text1 + line.text2, u"");
        // The format field holds a fixed key; the readable pattern and the message name follow as
        // the first and second trailing texts.
        EXPECT_EQ(line.format, u"MethodNotFound");
        ASSERT_EQ(line.trailingTexts.size(), 2u);
        EXPECT_EQ(line.trailingTexts[0], u"WARN: %s message is not defined");
    }
    EXPECT_EQ(host.logs()[0].trailingTexts[1], u"");
    EXPECT_EQ(host.logs()[1].trailingTexts[1], u"Init ");
    EXPECT_TRUE(host.sent().empty());
}

// The record block ends right before extensionText, as a version-1 host may hand it:
// the sanitizer build catches any read past its end.
TEST_F(BoundaryEntryTest, Version1RecordIsReadOnlyUpToItsEnd) {
    initialize(launchText);
    auto message = kit::OwnedRecord::toApplet(u"ShowView", u"<view/>");
    message.version = 1;
    constexpr std::size_t version1Size = offsetof(MessageRecord, extensionText);
    // A heap block of exactly this size puts the first byte of extensionText outside the
    // allocation, where a full struct would still have valid memory.
    void *block = std::malloc(version1Size);
    ASSERT_NE(block, nullptr);
    std::memcpy(block, message.record(), version1Size);
    FreeStringCallback slot = &notAFreeFunction;
    const char16_t *answer = library.processMessage(static_cast<const MessageRecord *>(block), &slot);
    // Freed before the answer is read, so an answer that pointed into the record would show up as
    // a use after free.
    std::free(block);
    EXPECT_EQ(std::u16string(answer), u"Success");
    EXPECT_EQ(slot, nullptr);
}

TEST_F(BoundaryEntryTest, CallsBeforeInitializeAreHarmless) {
    const Reply reply = process(u"ShowView", u"<view/>");
    EXPECT_EQ(reply.text, u"") << "no handler is registered before the set-up";
    EXPECT_EQ(reply.freeFunction, nullptr);
    // The return value does not depend on an earlier initialize: a non-null text gives 1 here too.
    EXPECT_EQ(finalize(u"early"), 1);
    // The unserved message above leaves no warning either, since no callbacks have been handed
    // over yet.
    EXPECT_TRUE(host.logs().empty());
    EXPECT_TRUE(host.sent().empty());
}

}  // namespace
}  // namespace pellar::test
