/*
 * Forwards the fixture's calls to its private copy of the library; both forms of process end in
 * the one that takes a record.
 */
#include "LibraryTest.h"

namespace pellar::test {

int LibraryTest::initialize(const std::u16string &launchText) {
    return library.initialize(launchText.c_str(), &host.callbacks());
}

int LibraryTest::finalize(const std::u16string &text) { return library.finalize(text.c_str()); }

Reply LibraryTest::process(kit::OwnedRecord &message) {
    Reply reply = kit::CheckedCall::processMessage(library.processMessage, message.record());
    // A non-fatal check, as GoogleTest's fatal ones need a function returning void.
    EXPECT_FALSE(reply.slotUnwritten) << "the library left the free slot unwritten";
    return reply;
}

Reply LibraryTest::process(const std::u16string &messageName, const std::u16string &payload) {
    auto message = kit::OwnedRecord::toApplet(messageName, payload);
    return process(message);
}

}  // namespace pellar::test
