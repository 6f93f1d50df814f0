#pragma once

#include <string>

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "LaunchArguments.h"
#include "kit/CheckedCall.h"
#include "kit/OwnedRecord.h"
#include "kit/PrivateAppletCopy.h"

namespace pellar::test {

// What processMessage handed back, read the way a host reads it.
using Reply = kit::CheckedAnswer;

// Base of the end-to-end tests: a fake host and a freshly loaded private copy of the
// library (loaded before the test body runs, unloaded after it, before the host goes).
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library.loaded()) << library.error(); }

    // initialize with the given launch text and the fake host's callbacks.
    int initialize(const std::u16string &launchText);
    int finalize(const std::u16string &text);
    // processMessage as kit::CheckedCall makes it (the answer copied, then freed once with
    // the function the library gave); a slot the library left unwritten fails the test.
    Reply process(kit::OwnedRecord &message);
    Reply process(const std::u16string &messageName, const std::u16string &payload = u"");

    FakeHost host;
    kit::PrivateAppletCopy library{PELLAR_LIBRARY_PATH};
};

}  // namespace pellar::test
