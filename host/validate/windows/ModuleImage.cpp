/*
 * Finds the loaded module that holds an address and compares its file with the given one on disk.
 */
#include "validate/ModuleImage.h"

#include <array>
#include <system_error>
#include <windows.h>

namespace pellar::validate {

bool ModuleImage::contains(const std::filesystem::path &moduleFile, const void *address) {
    HMODULE module = nullptr;
    // The module's reference count stays unchanged, so there is no handle to release here.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module)) {
        return false;
    }
    std::array<wchar_t, MAX_PATH * 4> name{};
    const DWORD length = GetModuleFileNameW(module, name.data(), static_cast<DWORD>(name.size()));
    // A length equal to the buffer's size means the path was cut off.
    if (length == 0 || length >= name.size()) {
        return false;
    }
    std::error_code status;
    return std::filesystem::equivalent(std::filesystem::path(std::wstring(name.data(), length)), moduleFile, status);
}

}  // namespace pellar::validate
