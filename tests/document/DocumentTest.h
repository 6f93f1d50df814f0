#pragma once

#include <string>

#include <gtest/gtest.h>

#include "kit/PrivateAppletCopy.h"
#include "kit/RecordingHost.h"
#include "kit/document/ExchangeRunner.h"
#include "kit/document/MessageDocument.h"

namespace pellar::document {

// The document of this source tree, read when first asked for.
const MessageDocument &messageReference();

// A freshly loaded library, the recording host and a runner's view of the entry points.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(library.loaded()) << library.error(); }

    int initialize(const std::u16string &launchText) {
        return library.initialize(launchText.c_str(), &host.callbacks());
    }
    // The answer copied, then its free function (when the library gave one) called once.
    std::u16string process(const std::u16string &name, const std::u16string &payload) {
        auto message = kit::OwnedRecord::toApplet(name, payload);
        FreeStringCallback slot = nullptr;
        const char16_t *answer = library.processMessage(message.record(), &slot);
        std::u16string text = answer != nullptr ? std::u16string(answer) : std::u16string();
        if (slot != nullptr) {
            slot(answer);
        }
        return text;
    }
    EntryPoints entryPoints() {
        return EntryPoints{
            [this](const std::u16string &launchText) { return initialize(launchText); },
            [this](const std::u16string &text) { return library.finalize(text.c_str()); },
            [this](const std::u16string &name, const std::u16string &payload) { return process(name, payload); },
        };
    }

    kit::RecordingHost host;  // outlives the library, which may call it while it unloads
    kit::PrivateAppletCopy library{PELLAR_LIBRARY_PATH};
};

}  // namespace pellar::document
