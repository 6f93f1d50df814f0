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

#ifdef _WIN32
#include <windows.h>
#endif

#include "LibraryTest.h"

namespace pellar::test {
namespace {

const std::u16string launchText = launchArguments(u"Pellview_BL", u"1.0", u"inst-1", u"/opt/Pellview");

// What a free slot holds before the library writes it.
bool notAFreeFunction(const char16_t * /*text*/) {
    ADD_FAILURE() << "called a free function the library never handed out";
    return false;
}

using BoundaryEntryTest = LibraryTest;

TEST_F(BoundaryEntryTest, InitializeWithANullArgumentDoesNothing) {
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
    ASSERT_FALSE(host.logs().empty());
    const LogLine &first = host.logs()[0];
    EXPECT_EQ(first.level, PELLARAPPBL_LOG_PROGRESS);
    EXPECT_EQ(first.module, u"PellarAppBL");
    EXPECT_EQ(first.component, u"");
    EXPECT_EQ(first.text1 + first.text2, u"");
    EXPECT_EQ(first.format, u"Initialize called: %s");
    EXPECT_EQ(first.text, u"Initialize called: " + launchText);
}

TEST_F(BoundaryEntryTest, WithoutALogFunctionNothingIsLogged) {
    host.callbacks().log = nullptr;
    EXPECT_EQ(initialize(launchText), 0);
    EXPECT_EQ(process(u"NoSuchMessage").text, u"");
    EXPECT_EQ(finalize(u"bye"), 1);
    EXPECT_TRUE(host.logs().empty());
    EXPECT_FALSE(host.sent().empty()) << "the set-up still runs";
}

TEST_F(BoundaryEntryTest, FinalizeRunsTheShutdownAndMessagesAreStillServed) {
    initialize(launchText);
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
    EXPECT_EQ(library.processMessage(nullptr, nullptr), invalid);

    auto message = kit::OwnedRecord::toApplet(u"ShowView", u"<view/>");
    MessageRecord record = *message.record();
    record.payload = nullptr;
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

    const Reply empty = process(u"DumpUILogs", u"<xmldata/>");
    EXPECT_EQ(empty.text, u"");
    EXPECT_EQ(empty.freeFunction, nullptr);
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
    EXPECT_EQ(process(u"Init ").text, u"");
    ASSERT_EQ(host.logs().size(), 2u);
    for (const LogLine &line : host.logs()) {
        EXPECT_EQ(line.level, PELLARAPPBL_LOG_WARNING);
        EXPECT_EQ(line.module, u"PellarAppBL");
        EXPECT_EQ(line.component, u"ProcessMessageManager");
        EXPECT_EQ(line.text1 + line.text2, u"");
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
    void *block = std::malloc(version1Size);
    ASSERT_NE(block, nullptr);
    std::memcpy(block, message.record(), version1Size);
    FreeStringCallback slot = &notAFreeFunction;
    const char16_t *answer = library.processMessage(static_cast<const MessageRecord *>(block), &slot);
    std::free(block);
    EXPECT_EQ(std::u16string(answer), u"Success");
    EXPECT_EQ(slot, nullptr);
}

TEST_F(BoundaryEntryTest, CallsBeforeInitializeAreHarmless) {
    const Reply reply = process(u"ShowView", u"<view/>");
    EXPECT_EQ(reply.text, u"") << "no handler is registered before the set-up";
    EXPECT_EQ(reply.freeFunction, nullptr);
    EXPECT_EQ(finalize(u"early"), 1);
    EXPECT_TRUE(host.logs().empty());
    EXPECT_TRUE(host.sent().empty());
}

// A host callback that throws stands in for any failure inside the applet: nothing
// crosses back to the host, which gets the answer for an unusable request and a line.
#ifdef _WIN32
// Takes the free address space of the process in blocks of 1 MiB and more, so that no
// large block can be allocated while it lives; what is left between the blocks still
// serves small allocations. Gives everything back when it goes.
class AddressSpaceReservation {
public:
    AddressSpaceReservation() {
        blocks.reserve(4096);
        for (std::size_t size = std::size_t{1} << 30; size >= (std::size_t{1} << 20); size /= 2) {
            while (void *block = VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS)) {
                blocks.push_back(block);
            }
        }
    }
    ~AddressSpaceReservation() {
        for (void *block : blocks) {
            VirtualFree(block, 0, MEM_RELEASE);
        }
    }
    AddressSpaceReservation(const AddressSpaceReservation &) = delete;
    AddressSpaceReservation &operator=(const AddressSpaceReservation &) = delete;

private:
    std::vector<void *> blocks;
};

// A C++ exception thrown by the host cannot unwind through the module on Windows, so
// here the faults start inside the library: each entry point runs out of memory while
// it copies a host text of 32 MiB once the address space is taken.
TEST_F(BoundaryEntryTest, NoExceptionLeavesAnEntryPoint) {
    // Set up first, so that OnUIQuit is served: its handler takes a copy of the whole
    // message, where a payload handler reads the record where it lies.
    initialize(launchText);
    host.clear();
    std::u16string huge(std::size_t{16} << 20, u'x');
    auto reservation = std::make_unique<AddressSpaceReservation>();
    EXPECT_EQ(initialize(huge), 0);
    ASSERT_FALSE(host.logsAt(PELLARAPPBL_LOG_FAULT).empty());
    EXPECT_EQ(host.logsAt(PELLARAPPBL_LOG_FAULT).back().text, u"initialize failed: out of memory");
    EXPECT_EQ(host.logsAt(PELLARAPPBL_LOG_FAULT).back().module, u"PellarAppBL");

    host.clear();
    auto message = kit::OwnedRecord::toApplet(u"OnUIQuit");
    message.senderAppletInstanceID = std::move(huge);
    const Reply reply = process(message);
    EXPECT_EQ(reply.text, u"");
    EXPECT_EQ(reply.freeFunction, nullptr);
    ASSERT_EQ(host.logsAt(PELLARAPPBL_LOG_FAULT).size(), 1u);
    EXPECT_EQ(host.logsAt(PELLARAPPBL_LOG_FAULT)[0].text, u"processMessage failed: out of memory");

    host.clear();
    EXPECT_EQ(finalize(message.senderAppletInstanceID), 0);
    ASSERT_EQ(host.logsAt(PELLARAPPBL_LOG_FAULT).size(), 1u);
    EXPECT_EQ(host.logsAt(PELLARAPPBL_LOG_FAULT)[0].text, u"finalize failed: out of memory");
    reservation.reset();
    message.senderAppletInstanceID = std::u16string();
    EXPECT_EQ(process(u"OnUIQuit").text, u"0") << "the applet still serves after a failure";
}
#else
TEST_F(BoundaryEntryTest, NoExceptionLeavesAnEntryPoint) {
    host.respond(u"CmdCtr", u"*", [](const SentMessage &) -> Answer { throw std::runtime_error("host broke"); });
    EXPECT_EQ(initialize(launchText), 0);
    ASSERT_FALSE(host.logsAt(PELLARAPPBL_LOG_FAULT).empty());
    EXPECT_EQ(host.logsAt(PELLARAPPBL_LOG_FAULT).back().text, u"initialize failed: host broke");
    EXPECT_EQ(host.logsAt(PELLARAPPBL_LOG_FAULT).back().module, u"PellarAppBL");

    host.clear();
    host.respond(u"Core", u"LoadApplet", [](const SentMessage &) -> Answer { throw std::logic_error("core gone"); });
    const Reply reply = process(u"Init", u"<init/>");
    EXPECT_EQ(reply.text, u"");
    EXPECT_EQ(reply.freeFunction, nullptr);
    ASSERT_EQ(host.logsAt(PELLARAPPBL_LOG_FAULT).size(), 1u);
    EXPECT_EQ(host.logsAt(PELLARAPPBL_LOG_FAULT)[0].text, u"processMessage failed: core gone");

    host.clear();
    host.onLog = [](const LogLine &line) {
        if (line.format == u"Finalize called: %s") {
            throw std::runtime_error("log broke");
        }
    };
    EXPECT_EQ(finalize(u"bye"), 0);
    ASSERT_EQ(host.logsAt(PELLARAPPBL_LOG_FAULT).size(), 1u);
    EXPECT_EQ(host.logsAt(PELLARAPPBL_LOG_FAULT)[0].text, u"finalize failed: log broke");
    host.onLog = nullptr;
    EXPECT_EQ(process(u"OnUIQuit").text, u"0") << "the applet still serves after a failure";
}

#endif

}  // namespace
}  // namespace pellar::test
