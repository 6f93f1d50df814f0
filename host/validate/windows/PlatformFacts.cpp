/*
 * Gathers what a report says about its surroundings: the Windows version, the Wine version if
 * there is one, and a library's file version. Both system queries look up functions in ntdll at
 * run time, and a fact that cannot be had is left out or empty instead of being an error.
 */
#include "validate/PlatformFacts.h"

#include <vector>
#include <windows.h>

namespace pellar::validate {

std::string PlatformFacts::platform() {
    // The system's own numbers, which no compatibility shim changes.
    using GetVersion = LONG(WINAPI *)(OSVERSIONINFOW *);
    std::string system = "Windows";
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto getVersion =
        ntdll != nullptr
            ? reinterpret_cast<GetVersion>(reinterpret_cast<void *>(GetProcAddress(ntdll, "RtlGetVersion")))
            : nullptr;
    OSVERSIONINFOW info{};
    // The call requires the structure's size to be set beforehand.
    info.dwOSVersionInfoSize = sizeof info;
    if (getVersion != nullptr && getVersion(&info) == 0) {
        system += " " + std::to_string(info.dwMajorVersion) + "." + std::to_string(info.dwMinorVersion) + " build " +
                  std::to_string(info.dwBuildNumber);
    }
    return system + ", " + std::to_string(sizeof(void *) * 8) + "-bit program";
}

std::string PlatformFacts::wineVersion() {
    // Wine's ntdll exports its version; Windows' has no such function.
    using WineVersion = const char *(__cdecl *)();
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto version =
        ntdll != nullptr
            ? reinterpret_cast<WineVersion>(reinterpret_cast<void *>(GetProcAddress(ntdll, "wine_get_version")))
            : nullptr;
    // An empty text means that the program is not running under Wine, or that no version was
    // given.
    return version != nullptr && version() != nullptr ? std::string(version()) : std::string();
}

std::string PlatformFacts::fileVersion(const std::filesystem::path &library) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(library.c_str(), &ignored);
    if (size == 0) {
        return {};
    }
    std::vector<char> block(size);
    // VerQueryValueW points this into block, so it is valid only as long as block lives.
    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    if (!GetFileVersionInfoW(library.c_str(), 0, size, block.data()) ||
        !VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &length) || fixed == nullptr) {
        return {};
    }
    // Each half holds two 16-bit numbers: 0x00010002 and 0x00030004 give "1.2.3", the fourth
    // number being dropped.
    return std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." + std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
           std::to_string(HIWORD(fixed->dwFileVersionLS));
}

}  // namespace pellar::validate
