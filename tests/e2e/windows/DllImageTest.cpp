// The DLL as a Windows host finds it on disk: a 32-bit module that exports its three
// entry points under their plain names, needs nothing but system DLLs beside it and
// carries the header's version in its version resource.

#include <algorithm>
#include <cctype>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>
#include <windows.h>

#include <gtest/gtest.h>

#include "PellarAppBL/PellarAppBL.h"
#include "kit/PeImage.h"

namespace pellar::test {
namespace {

using kit::PeImage;
using kit::readImageFile;
using kit::readPeImage;

// Two readers inspect the library on disk. The export and import tests parse its bytes with
// readPeImage, while the version tests go through VersionResource, which asks version.dll. Each
// reader also has a control test that runs it on a Windows system DLL and on input that must be
// refused or found to lack the resource, so a reader that gives one fixed result cannot pass. The
// tests share no state: each reads its files anew.
std::string lowerCase(std::string text) {
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF, which a char above 0x7F becomes where char is signed.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string systemDll(const char *name) {
    char folder[MAX_PATH] = {};
    // The returned length leaves out the terminating null, so the string below ends exactly where
    // the path does.
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder, length) + "\\" + name;
}

TEST(DllImage, ExportsExactlyTheThreeEntryPointsUndecorated) {
    const PeImage dll = readPeImage(readImageFile(PELLAR_LIBRARY_PATH));
    EXPECT_EQ(dll.machine, 0x14C) << "a 32-bit x86 module";
    // No leading underscore, no "@n" of a stdcall name, no C++ mangling.
    EXPECT_EQ(dll.exports, (std::set<std::string>{"finalize", "initialize", "processMessage"}));
}

TEST(DllImage, NeedsNoRunTimeDllBesideIt) {
    const PeImage dll = readPeImage(readImageFile(PELLAR_LIBRARY_PATH));
    // An allowlist, in lower case because Windows ignores case in DLL names: an import spelled
    // KERNEL32.dll matches, while a compiler run-time DLL is counted 0 times and fails.
    const std::set<std::string> system{"advapi32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll",
                                       "oleaut32.dll", "shlwapi.dll",  "user32.dll"};
    // With an empty import list the loop would check nothing and the test would pass.
    ASSERT_FALSE(dll.importedDlls.empty());
    for (const std::string &name : dll.importedDlls) {
        EXPECT_EQ(system.count(lowerCase(name)), 1u) << name << " is not a system DLL";
    }
}

TEST(DllImage, ReaderSeesTheTablesOfAnotherModule) {
    // The reader must see a module's real tables, or the tests above prove nothing.
    const PeImage shell = readPeImage(readImageFile(systemDll("shlwapi.dll")));
    EXPECT_EQ(shell.exports.count("PathAppendW"), 1u);
    EXPECT_GT(shell.exports.size(), 3u);
    EXPECT_FALSE(shell.importedDlls.empty());
    // Four bytes with the right DOS signature still end long before the offset of the PE header at
    // 0x3C; the next input has the ELF signature instead.
    EXPECT_THROW(readPeImage({'M', 'Z', 0, 0}), std::runtime_error);
    EXPECT_THROW(readPeImage({0x7F, 'E', 'L', 'F'}), std::runtime_error);
}

// The version resource as Windows reads it (version.dll, loaded here so that the test
// program needs no further import library).
class VersionResource {
public:
    // A file without a version resource is no error: its size comes back as 0, data stays empty
    // and present() is false. Only a missing version.dll or function throws.
    explicit VersionResource(const std::string &path) {
        versionDll = LoadLibraryA("version.dll");
        if (versionDll == nullptr) {
            throw std::runtime_error("version.dll does not load");
        }
        const auto sizeOf = function<DWORD(WINAPI *)(LPCSTR, LPDWORD)>("GetFileVersionInfoSizeA");
        const auto read = function<BOOL(WINAPI *)(LPCSTR, DWORD, DWORD, LPVOID)>("GetFileVersionInfoA");
        query = function<BOOL(WINAPI *)(LPCVOID, LPCSTR, LPVOID *, PUINT)>("VerQueryValueA");
        DWORD ignored = 0;
        const DWORD size = sizeOf(path.c_str(), &ignored);
        if (size != 0) {
            data.resize(size);
            // A failed read is treated like an absent resource, so zero-filled bytes are never
            // queried.
            if (!read(path.c_str(), 0, size, data.data())) {
                data.clear();
            }
        }
    }
    // query points into version.dll, so the module stays loaded as long as the object lives.
    ~VersionResource() { FreeLibrary(versionDll); }
    // A copy would release the same module handle a second time.
    VersionResource(const VersionResource &) = delete;
    VersionResource &operator=(const VersionResource &) = delete;

    bool present() const { return !data.empty(); }

    // The result points into data and must not outlive this object. It is null when the resource
    // is absent or the block is too short for the structure.
    const VS_FIXEDFILEINFO *fixed() const {
        void *value = nullptr;
        UINT length = 0;
        if (!present() || !query(data.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) {
            return nullptr;
        }
        return static_cast<const VS_FIXEDFILEINFO *>(value);
    }

    // A text of the U.S. English, Unicode string table; "(none)" when it is absent.
    std::string text(const std::string &name) const {
        void *value = nullptr;
        UINT length = 0;
        const std::string path = "\\StringFileInfo\\040904b0\\" + name;
        if (!present() || !query(data.data(), path.c_str(), &value, &length) || length == 0) {
            return "(none)";
        }
        return std::string(static_cast<const char *>(value));
    }

private:
    template <typename Function>
    Function function(const char *name) {
        const FARPROC address = GetProcAddress(versionDll, name);
        if (address == nullptr) {
            throw std::runtime_error(std::string("version.dll lacks ") + name);
        }
        // The step through void * keeps compilers from warning about a cast between unrelated
        // function types.
        return reinterpret_cast<Function>(reinterpret_cast<void *>(address));
    }

    HMODULE versionDll = nullptr;
    BOOL(WINAPI *query)(LPCVOID, LPCSTR, LPVOID *, PUINT) = nullptr;
    std::vector<unsigned char> data;
};

TEST(DllImage, VersionResourceCarriesTheHeaderVersion) {
    const VersionResource resource(PELLAR_LIBRARY_PATH);
    ASSERT_TRUE(resource.present()) << "PellarAppBL.dll has no version resource";
    const VS_FIXEDFILEINFO *fixed = resource.fixed();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
    // MAKELONG takes the low word first: version 1.2.3 gives 0x00010002 here and 0x00030000 for
    // low, whose lower word stays 0.
    const DWORD high = MAKELONG(PELLARAPPBL_VERSION_MINOR, PELLARAPPBL_VERSION_MAJOR);
    const DWORD low = MAKELONG(0, PELLARAPPBL_VERSION_PATCH);
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);

    const std::string version = std::to_string(PELLARAPPBL_VERSION_MAJOR) + "." +
                                std::to_string(PELLARAPPBL_VERSION_MINOR) + "." +
                                std::to_string(PELLARAPPBL_VERSION_PATCH);
    EXPECT_EQ(resource.text("FileVersion"), version);
    EXPECT_EQ(resource.text("ProductVersion"), version);
    EXPECT_EQ(resource.text("ProductName"), "PellarAppBL");
    EXPECT_EQ(resource.text("OriginalFilename"), "PellarAppBL.dll");
    // Only part of the text is compared, so the rest of the notice may change; an absent entry
    // reads "(none)" and still fails.
    EXPECT_NE(resource.text("LegalCopyright").find("the PellarAppBL developers"), std::string::npos);
}

TEST(DllImage, VersionReaderTellsAModuleWithoutTheResource) {
    // The test program has no version resource; a system DLL has one.
    char self[MAX_PATH] = {};
    ASSERT_NE(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
    EXPECT_FALSE(VersionResource(self).present());
    const VersionResource kernel(systemDll("kernel32.dll"));
    ASSERT_TRUE(kernel.present());
    ASSERT_NE(kernel.fixed(), nullptr);
    EXPECT_EQ(kernel.fixed()->dwSignature, 0xFEEF04BDu);
}

}  // namespace
}  // namespace pellar::test
