// The DLL as a Windows host finds it on disk: a 32-bit module that exports its three
// entry points under their plain names and needs nothing but system DLLs beside it.

#ifdef _WIN32

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>
#include <string>
#include <windows.h>

#include <gtest/gtest.h>

#include "PeImage.h"

namespace pellar::test {
namespace {

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string systemDll(const char *name) {
    char folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder, length) + "\\" + name;
}

TEST(DllImage, ExportsExactlyTheThreeEntryPointsUndecorated) {
    const PeImage dll = readPeImage(readFileBytes(PELLAR_LIBRARY_PATH));
    EXPECT_EQ(dll.machine, 0x14C) << "a 32-bit x86 module";
    // No leading underscore, no "@n" of a stdcall name, no C++ mangling.
    EXPECT_EQ(dll.exports, (std::set<std::string>{"finalize", "initialize", "processMessage"}));
}

TEST(DllImage, NeedsNoRunTimeDllBesideIt) {
    const PeImage dll = readPeImage(readFileBytes(PELLAR_LIBRARY_PATH));
    const std::set<std::string> system{"advapi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll",
                                       "oleaut32.dll", "shlwapi.dll",  "user32.dll"};
    ASSERT_FALSE(dll.importedDlls.empty());
    for (const std::string &name : dll.importedDlls) {
        EXPECT_EQ(system.count(lowerCase(name)), 1u) << name << " is not a system DLL";
    }
}

TEST(DllImage, ReaderSeesTheTablesOfAnotherModule) {
    // The reader must see a module's real tables, or the tests above prove nothing.
    const PeImage shell = readPeImage(readFileBytes(systemDll("shlwapi.dll")));
    EXPECT_EQ(shell.exports.count("PathAppendW"), 1u);
    EXPECT_GT(shell.exports.size(), 3u);
    EXPECT_FALSE(shell.importedDlls.empty());
    EXPECT_THROW(readPeImage({'M', 'Z', 0, 0}), std::runtime_error);
    EXPECT_THROW(readPeImage({0x7F, 'E', 'L', 'F'}), std::runtime_error);
}

}  // namespace
}  // namespace pellar::test

#endif
