// The one guarded step of the applet: the creation of its processor on first use, with
// eight threads arriving at once in a freshly loaded copy. Run in the sanitizer builds,
// a second construction or an unguarded race shows as a report; in any build it shows
// as a state that is not the one processor's.

#include <array>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "LibraryTest.h"

namespace pellar::test {
namespace {

constexpr int threadCount = 8;

bool freeStringOfNoOne(const char16_t * /*text*/) {
    ADD_FAILURE() << "processMessage left the free slot unwritten";
    return false;
}
constexpr int rounds = 20;

// What each thread saw; written by that thread only, read after the join.
struct Sighting {
    std::u16string answer;
    FreeStringCallback freeFunction = nullptr;
    int finalized = -1;
};

TEST(ProcessorCreationRace, EightThreadsAtFirstUseMakeOneProcessor) {
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        FakeHost host;
        kit::PrivateAppletCopy library{PELLAR_LIBRARY_PATH};
        ASSERT_TRUE(library.loaded()) << library.error();

        std::array<Sighting, threadCount> sightings;
        std::atomic<int> waiting{threadCount};
        std::vector<std::thread> threads;
        for (int index = 0; index < threadCount; ++index) {
            threads.emplace_back([&, index] {
                // All threads spin at the gate until the last one arrives, so that
                // their first calls meet in the creation.
                waiting.fetch_sub(1);
                while (waiting.load() > 0) {
                    std::this_thread::yield();
                }
                Sighting &seen = sightings[static_cast<std::size_t>(index)];
                if (index % 2 == 0) {
                    auto message = kit::OwnedRecord::toApplet(u"NotServedBeforeInitialize", u"<data/>");
                    FreeStringCallback slot = &freeStringOfNoOne;
                    seen.answer = library.processMessage(message.record(), &slot);
                    seen.freeFunction = slot;
                } else {
                    seen.finalized = library.finalize(u"race");
                }
            });
        }
        for (std::thread &thread : threads) {
            thread.join();
        }

        for (int index = 0; index < threadCount; ++index) {
            const Sighting &seen = sightings[static_cast<std::size_t>(index)];
            if (index % 2 == 0) {
                EXPECT_EQ(seen.answer, u"");
                EXPECT_EQ(seen.freeFunction, nullptr);
            } else {
                EXPECT_EQ(seen.finalized, 1);
            }
        }
        // Nothing was set up yet: no log function, no callbacks.
        EXPECT_TRUE(host.logs().empty());
        EXPECT_TRUE(host.sent().empty());

        // One processor: set up once, it serves every later call with that set-up.
        ASSERT_EQ(
            library.initialize(launchArguments(u"PellarAppBL", u"2.0", u"inst-1", u"/apps").c_str(), &host.callbacks()),
            0);
        EXPECT_EQ(host.sentNamed(u"ZHDC.CmdCntr.registerMsg").size(), 1u);
        auto showView = kit::OwnedRecord::toApplet(u"ShowView", u"<view/>");
        EXPECT_EQ(std::u16string(library.processMessage(showView.record(), nullptr)), u"Success");
        EXPECT_EQ(library.finalize(u"done"), 1);
        // The unload runs the processor's destruction once; a second object would
        // free what the first one freed.
        EXPECT_TRUE(library.unload());
    }
}

}  // namespace
}  // namespace pellar::test
