#pragma once

#include <string>

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "LaunchArguments.h"
#include "kit/OwnedRecord.h"
#include "kit/PrivateAppletCopy.h"

namespace pellar::test {

// What processMessage handed back, read the way a host reads it.
struct Reply {
    const char16_t *pointer = nullptr;          // the returned pointer itself
    std::u16string text;                        // its text, copied before any free
    FreeStringCallback freeFunction = nullptr;  // what the library wrote into the slot
    bool freeResult = false;                    // what freeFunction returned (when called)
};

// Base of the end-to-end tests: a fake host and a freshly loaded private copy of the
// library (loaded before the test body runs, unloaded after it, before the host goes).
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library.loaded()) << library.error(); }

    // initialize with the given launch text and the fake host's callbacks.
    int initialize(const std::u16string &launchText);
    int finalize(const std::u16string &text);
    // processMessage with a free slot that starts out as a bogus non-null value (so a
    // slot the library forgets to write shows); copies the answer, then calls the free
    // function once when the library gave one.
    Reply process(kit::OwnedRecord &message);
    Reply process(const std::u16string &messageName, const std::u16string &payload = u"");

    FakeHost host;
    kit::PrivateAppletCopy library{PELLAR_LIBRARY_PATH};
};

}  // namespace pellar::test
