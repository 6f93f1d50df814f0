// Nothing thrown inside the applet leaves an entry point: the host gets the answer for an
// unusable request and a fault line, and the applet still serves.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

#include <gtest/gtest.h>

#include "LibraryTest.h"

namespace pellar::test {
namespace {

using EntryGuardTest = LibraryTest;

const std::u16string launchText = launchArguments(u"Pellview_BL", u"1.0", u"inst-1", u"/opt/Pellview");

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
TEST_F(EntryGuardTest, NoExceptionLeavesAnEntryPoint) {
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

}  // namespace
}  // namespace pellar::test
