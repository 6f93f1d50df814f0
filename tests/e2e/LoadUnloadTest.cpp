// A host that loads, uses and unloads the applet again and again in one process: every
// load starts afresh, memory stays flat, and nothing is left in the temporary folder
// (the private copies of the loader go to a folder of this test's own).

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <pthread.h>
#endif

#include "HostileInputSupport.h"
#include "LibraryTest.h"
#include "kit/ResourceUsage.h"
#include "kit/TemporaryFolder.h"

namespace pellar::test {
namespace {

constexpr int warmUpCycles = 100;
constexpr int measuredCycles = 900;

// Points the process's temporary folder at a folder of its own while it lives.
class PrivateTemporaryFolder {
    const kit::TemporaryFolder temporary{"load-cycles"};

public:
    PrivateTemporaryFolder() { setVariable(folder.string().c_str()); }
    ~PrivateTemporaryFolder() { setVariable(nullptr); }
    PrivateTemporaryFolder(const PrivateTemporaryFolder &) = delete;
    PrivateTemporaryFolder &operator=(const PrivateTemporaryFolder &) = delete;

    bool empty() const { return std::filesystem::is_empty(folder); }

    const std::filesystem::path folder = temporary.path();

private:
#ifdef _WIN32
    static void setVariable(const char *value) { SetEnvironmentVariableA("TMP", value); }
#else
    static void setVariable(const char *value) {
        if (value != nullptr) {
            setenv("TMPDIR", value, 1);
        } else {
            unsetenv("TMPDIR");
        }
    }
#endif
};

// The lowest thread-local storage slot that the process has free: a module that takes
// one at each load and keeps it moves it up.
unsigned long lowestFreeThreadSlot() {
#ifdef _WIN32
    const DWORD index = TlsAlloc();
    TlsFree(index);
    return index;
#else
    pthread_key_t key{};
    if (pthread_key_create(&key, nullptr) != 0) {
        return ~0ul;
    }
    pthread_key_delete(key);
    return key;
#endif
}

// One host session with a fresh copy: start, bring the panel up, search, stop, unload.
void cycle(FakeHost &host) {
    kit::PrivateAppletCopy library{PELLAR_LIBRARY_PATH};
    ASSERT_TRUE(library.loaded()) << library.error();
    ASSERT_EQ(library.initialize(launchArguments(u"PellarAppBL", u"2.0", u"inst-1", u"/apps/Pellview").c_str(),
                                 &host.callbacks()),
              0);
    auto init = kit::OwnedRecord::toApplet(u"Init", u"<init/>");
    ASSERT_EQ(std::u16string(library.processMessage(init.record(), nullptr)), u"Success");
    auto search = kit::OwnedRecord::toApplet(
        u"HandleMessageFromUI", u"<data><message>openSearchURL</message><queryData>cats</queryData></data>");
    ASSERT_EQ(std::u16string(library.processMessage(search.record(), nullptr)), u"Success");
    ASSERT_EQ(library.finalize(u"bye"), 1);
    const std::filesystem::path copy = library.copyPath();
    ASSERT_TRUE(library.unload()) << "the module stayed mapped";
    ASSERT_FALSE(std::filesystem::exists(copy));
    host.clear();
}

TEST(LoadUnloadCycles, AThousandLoadsKeepMemoryFlatAndLeaveNothingBehind) {
    const PrivateTemporaryFolder temporary;
    ASSERT_EQ(std::filesystem::temp_directory_path() / "", temporary.folder / "");  // Windows adds a separator
    FakeHost host;
    host.answer(u"HXContainer_BL", u"getIDVClientID", Answer::of(u"X1"));
    host.answer(u"LocManager_CoreExt", u"LocalizeData",
                Answer::of(u"<localizedData><data>Text</data></localizedData>"));
    host.answer(u"HXContainer_BL", u"OpenIDVJumpURL", Answer::of(u"0"));

    for (int i = 0; i < warmUpCycles; ++i) {
        ASSERT_NO_FATAL_FAILURE(cycle(host));
    }
    const std::uint64_t settled = kit::ResourceUsage::now().residentBytes;
    const unsigned long settledSlot = lowestFreeThreadSlot();
    for (int i = 0; i < measuredCycles; ++i) {
        ASSERT_NO_FATAL_FAILURE(cycle(host));
    }
    const std::uint64_t after = kit::ResourceUsage::now().residentBytes;
    EXPECT_TRUE(temporary.empty()) << "files were left in " << temporary.folder;
    EXPECT_EQ(lowestFreeThreadSlot(), settledSlot) << "each load kept a thread-local storage slot";
    EXPECT_EQ(host.unfreedAnswers(), 0u);
    EXPECT_EQ(host.unknownFrees(), 0);
#ifndef PELLAR_ADDRESS_SANITIZER
    // A leak of two kilobytes a cycle would show as 1.8 MB.
    const std::uint64_t growth = after > settled ? after - settled : 0;
    EXPECT_LT(growth, megabytes) << "resident memory grew by " << growth / 1024 << " KB over " << measuredCycles
                                 << " cycles";
#else
    (void)settled;
    (void)after;
#endif
}

}  // namespace
}  // namespace pellar::test
