// Loading and unloading: every load starts from nothing, and unloading really takes
// the applet out of the process (and with it every module-wide object).

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "LibraryTest.h"

namespace pellar::test {
namespace {

TEST(BoundaryUnload, UnloadLeavesNothingAndTheNextLoadStartsFresh) {
    FakeHost host;
    {
        kit::PrivateAppletCopy first{PELLAR_LIBRARY_PATH};
        ASSERT_TRUE(first.loaded()) << first.error();
        const std::filesystem::path copy = first.copyPath();
        EXPECT_EQ(first.initialize(launchArguments(u"id", u"1", u"i", u"/d").c_str(), &host.callbacks()), 0);
        auto showView = kit::OwnedRecord::toApplet(u"ShowView", u"<v/>");
        EXPECT_EQ(std::u16string(first.processMessage(showView.record(), nullptr)), u"Success");
        EXPECT_TRUE(first.unload()) << "the module stayed mapped: its state would leak into the next load";
        EXPECT_FALSE(std::filesystem::exists(copy));
    }
    host.clear();

    kit::PrivateAppletCopy second{PELLAR_LIBRARY_PATH};
    ASSERT_TRUE(second.loaded()) << second.error();
    // No log function and no handlers: nothing of the first load survived.
    auto showView = kit::OwnedRecord::toApplet(u"ShowView", u"<v/>");
    FreeStringCallback slot = nullptr;
    EXPECT_EQ(std::u16string(second.processMessage(showView.record(), &slot)), u"");
    EXPECT_TRUE(host.logs().empty());
    EXPECT_TRUE(host.sent().empty());
}

TEST(BoundaryUnload, EachLoaderHasItsOwnCopy) {
    kit::PrivateAppletCopy one{PELLAR_LIBRARY_PATH};
    kit::PrivateAppletCopy two{PELLAR_LIBRARY_PATH};
    ASSERT_TRUE(one.loaded() && two.loaded()) << one.error() << two.error();
    EXPECT_NE(one.copyPath(), two.copyPath());
    EXPECT_NE(reinterpret_cast<void *>(one.processMessage), reinterpret_cast<void *>(two.processMessage));
}

}  // namespace
}  // namespace pellar::test
