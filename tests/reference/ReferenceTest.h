#pragma once

#include <string>

#include "ExchangeRunner.h"
#include "LibraryTest.h"

namespace pellar::reference {

// A freshly loaded library and a runner for the reference's exchanges.
class ReferenceTest : public test::LibraryTest {
protected:
    EntryPoints entryPoints() {
        return EntryPoints{
            [this](const std::u16string &launchText) { return initialize(launchText); },
            [this](const std::u16string &text) { return finalize(text); },
            [this](const std::u16string &name, const std::u16string &payload) { return process(name, payload).text; },
        };
    }
};

}  // namespace pellar::reference
