#include "LibraryTest.h"

namespace pellar::test {

namespace {

bool bogusFree(const char16_t * /*text*/) {
    ADD_FAILURE() << "the library left the free slot unwritten and the host called what it held";
    return false;
}

}  // namespace

int LibraryTest::initialize(const std::u16string &launchText) {
    return library.initialize(launchText.c_str(), &host.callbacks());
}

int LibraryTest::finalize(const std::u16string &text) { return library.finalize(text.c_str()); }

Reply LibraryTest::process(kit::OwnedRecord &message) {
    Reply reply;
    FreeStringCallback slot = &bogusFree;
    reply.pointer = library.processMessage(message.record(), &slot);
    reply.freeFunction = slot;
    if (reply.pointer != nullptr) {
        reply.text = reply.pointer;
    }
    if (slot != nullptr && slot != &bogusFree) {
        reply.freeResult = slot(reply.pointer);
    }
    return reply;
}

Reply LibraryTest::process(const std::u16string &messageName, const std::u16string &payload) {
    auto message = kit::OwnedRecord::toApplet(messageName, payload);
    return process(message);
}

}  // namespace pellar::test
