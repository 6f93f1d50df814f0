#include "ModuleImage.h"

#include <system_error>
#include <windows.h>

namespace pellar::validate {

bool ModuleImage::contains(const std::filesystem::path &moduleFile, const void *address) {
    HMODULE module = nullptr;
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCWSTR>(address), &module)) {
        return false;
    }
    wchar_t name[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(module, name, sizeof name / sizeof name[0]);
    if (length == 0 || length >= sizeof name / sizeof name[0]) {
        return false;
    }
    std::error_code status;
    return std::filesystem::equivalent(std::filesystem::path(std::wstring(name, length)), moduleFile, status);
}

}  // namespace pellar::validate
