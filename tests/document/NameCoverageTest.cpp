// Every message name of the library has its entry in docs/messages.md, and every entry
// its example: a name that the library learns to register or to send makes these
// tests fail until the reference describes it.

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "DocumentTest.h"
#include "SourceNames.h"
#include "kit/Utf.h"
#include "kit/document/MessageDocument.h"

namespace pellar::document {
namespace {

using Names = std::set<std::u16string>;

// Each name brings its own leading space, so the text can directly follow the colon of a failure
// message. An empty set gives " (none)" instead of nothing.
std::string listed(const Names &names) {
    std::string text;
    for (const std::u16string &name : names) {
        text += " " + kit::toUtf8(name);
    }
    return text.empty() ? " (none)" : text;
}

// What one set has that the other lacks, for the failure message.
std::string difference(const Names &have, const Names &lack) {
    // One direction only: {A, B} against {B, C} gives " A". The tests call it twice with the sets
    // swapped to show both sides of a mismatch.
    Names missing;
    for (const std::u16string &name : have) {
        if (lack.count(name) == 0) {
            missing.insert(name);
        }
    }
    return listed(missing);
}

// Tells that an exchange demonstrates a name without a handler. The rfind from position 0 is a
// prefix test, so only a log text that begins with MethodNotFound counts.
bool showsTheDispatchWarning(const Exchange &exchange) {
    for (const Step &step : exchange.steps) {
        if (step.log() != nullptr && step.log()->text.rfind(u"MethodNotFound", 0) == 0) {
            return true;
        }
    }
    return false;
}

TEST(NameCoverageTest, TheSourcesRegisterExactlyTheInboundEntries) {
    const MessageDocument &document = messageReference();
    ASSERT_EQ(document.error(), "");
    const SourceNames sources = scanSources(PELLAR_SOURCE_DIR "/src");
    // scanSources reports an unreadable folder merely as zero files, so a wrong path is caught
    // here and not shown as a long list of missing names.
    ASSERT_GT(sources.files, 0);
    const Names entries = MessageDocument::namesOf(document.inbound());
    EXPECT_EQ(sources.registered, entries) << "registered without an entry:" << difference(sources.registered, entries)
                                           << "\nan entry the sources do not register (or the scan no longer finds):"
                                           << difference(entries, sources.registered);
}

TEST(NameCoverageTest, TheSourcesSendExactlyTheOutboundEntries) {
    const MessageDocument &document = messageReference();
    ASSERT_EQ(document.error(), "");
    const SourceNames sources = scanSources(PELLAR_SOURCE_DIR "/src");
    // Every outbound heading takes part here, whatever its sent flag; the example check below
    // looks only at those with the flag set.
    const Names entries = MessageDocument::namesOf(document.outbound());
    EXPECT_EQ(sources.sent, entries) << "sent without an entry:" << difference(sources.sent, entries)
                                     << "\nan entry the sources do not send (or the scan no longer finds):"
                                     << difference(entries, sources.sent);
}

TEST(NameCoverageTest, EveryEntryHasAnExampleAndEveryExampleAnEntry) {
    const MessageDocument &document = messageReference();
    ASSERT_EQ(document.error(), "");
    Names inbound, outbound;
    for (const Exchange &exchange : document.exchanges()) {
        const std::u16string &name = exchange.in.name;
        // The two lifecycle calls are not counted as served names, and an exchange that shows the
        // dispatch warning uses a name that must have no entry. The steps of such exchanges still
        // count for the outbound names below.
        if (name != u"initialize" && name != u"finalize" && !showsTheDispatchWarning(exchange)) {
            inbound.insert(name);
        }
        for (const Step &step : exchange.steps) {
            if (step.out() != nullptr) {
                outbound.insert(step.out()->name);
            }
        }
    }
    EXPECT_EQ(inbound, MessageDocument::namesOf(document.inbound())) << "exchanges of served names:" << listed(inbound);
    // Only headings marked as sent need an exchange that shows them, and a name shown as sent
    // without such a heading fails too.
    Names sentEntries;
    for (const MessageHeading &heading : document.outbound()) {
        if (heading.sent) {
            sentEntries.insert(heading.name);
        }
    }
    EXPECT_EQ(outbound, sentEntries) << "names the exchanges show sent:" << listed(outbound);
}

class InboundNameTest : public DocumentTest {};

// The library's own registries, asked through its entry points: every inbound entry is
// served, and a name the reference does not list is not.
TEST_F(InboundNameTest, TheLibraryServesEveryInboundEntryAndNoOtherName) {
    const MessageDocument &document = messageReference();
    ASSERT_EQ(document.error(), "");
    // The optional is dereferenced on the next line, so its absence has to end the test here.
    ASSERT_TRUE(document.setup().launch.has_value());
    initialize(*document.setup().launch);
    // Clearing the host first keeps a warning about an earlier name from counting against this
    // one. Only the MethodNotFound format matters, so a handler may log anything else about the
    // empty payload and still count as served.
    const auto served = [this](const std::u16string &name) {
        host.clear();
        process(name, u"");
        for (const kit::LogLine &line : host.logs()) {
            if (line.format == u"MethodNotFound") {
                return false;
            }
        }
        return true;
    };
    for (const std::u16string &name : MessageDocument::namesOf(document.inbound())) {
        EXPECT_TRUE(served(name)) << kit::toUtf8(name);
    }
    // The variants in case and with a trailing space would be served if the lookup folded case or
    // trimmed names; the empty name must not find a handler either.
    for (const char16_t *other : {u"init", u"Init ", u"INIT", u"ShowPanel", u"LocalizeData", u""}) {
        EXPECT_FALSE(served(other)) << kit::toUtf8(other);
    }
}

}  // namespace
}  // namespace pellar::document
