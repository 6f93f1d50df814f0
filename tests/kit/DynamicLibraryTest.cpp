// What a user reads when a library does not load: the file named once (by the caller),
// and a library of the other word size said so with what loads it.
#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "kit/DynamicLibrary.h"

namespace pellar::kit {
namespace {

TEST(DynamicLibrary, TheLoadersReasonNamesNeitherTheFileTwiceNorLeavesTheWordSizeUnsaid) {
    const std::string file = "/tmp/lib/libPellarAppBL.so";
    const bool program64 = sizeof(void *) == 8;
    const std::string other = program64 ? "ELFCLASS32" : "ELFCLASS64";
    const std::string own = program64 ? "ELFCLASS64" : "ELFCLASS32";

    EXPECT_EQ(DynamicLibrary::readableReason(file + ": invalid ELF header", file), "invalid ELF header");
    EXPECT_EQ(DynamicLibrary::readableReason("libxml2.so.2: cannot open shared object file", file),
              "libxml2.so.2: cannot open shared object file")
        << "a reason about another file keeps its name";

    const std::string wrongSize = DynamicLibrary::readableReason(file + ": wrong ELF class: " + other, file);
    EXPECT_EQ(wrongSize.find(file), std::string::npos) << wrongSize;
    EXPECT_NE(wrongSize.find(program64 ? "it is a 32-bit library and this program is 64-bit"
                                       : "it is a 64-bit library and this program is 32-bit"),
              std::string::npos)
        << wrongSize;
    EXPECT_NE(wrongSize.find(program64 ? "a 32-bit build of the program" : "a 64-bit build of the program"),
              std::string::npos)
        << wrongSize;
    // The program's own class in the reason is no word-size mismatch of this program.
    EXPECT_EQ(DynamicLibrary::readableReason("wrong ELF class: " + own, file), "wrong ELF class: " + own);
}

// A file that is no library of this platform (an ELF file given to the Windows program,
// text to either): the system's reason comes whole, with no insert such as "%1" left
// unfilled in it.
TEST(DynamicLibrary, TheReasonForAFileThatIsNoLibraryIsWhole) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("pellar-no-library-" + std::to_string(std::random_device{}()) + ".dll");
    std::ofstream(file, std::ios::binary) << "\x7f"
                                             "ELF and then nothing a loader wants";
    std::string error;
    EXPECT_EQ(DynamicLibrary::open(file, error), nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('%'), std::string::npos) << error;
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace pellar::kit
