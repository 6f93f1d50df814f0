// The scoped temporary folder every test, the validator and the sweep put their files in:
// a new folder each time, gone with what it holds; where none can be made, its base.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "kit/TemporaryFolder.h"

namespace pellar::kit {
namespace {

TEST(TemporaryFolderTest, IsANewFolderGoneWithEverythingInIt) {
    std::filesystem::path first;
    std::filesystem::path nested;
    {
        const TemporaryFolder one("kit-test");
        const TemporaryFolder two("kit-test");
        ASSERT_TRUE(one.made());
        EXPECT_NE(one.path(), two.path()) << "two folders of one purpose";
        // Compared as paths: the file identities that equivalent() reads are not kept by every
        // file system under wine.
        EXPECT_EQ(one.path(), std::filesystem::temp_directory_path() / one.name());
        EXPECT_EQ(one.name().rfind("pellar-kit-test-", 0), 0U) << one.name();
        first = one.path();
        nested = one.file("deeper");
        std::filesystem::create_directory(nested);
        std::ofstream(nested / "file.txt") << "kept until the folder goes";
        const TemporaryFolder inside("kit-test", one.path());
        EXPECT_EQ(inside.path().parent_path(), one.path());
    }
    EXPECT_FALSE(std::filesystem::exists(first));
}

TEST(TemporaryFolderTest, WhereNoneCanBeMadeItIsItsBaseAndRemovesNothing) {
    const TemporaryFolder outer("kit-test");
    std::ofstream(outer.file("a-file")) << "not a folder";
    {
        const TemporaryFolder impossible("kit-test", outer.file("a-file"));
        EXPECT_FALSE(impossible.made());
        EXPECT_EQ(impossible.path(), outer.file("a-file"));
    }
    EXPECT_TRUE(std::filesystem::exists(outer.file("a-file")));
}

}  // namespace
}  // namespace pellar::kit
