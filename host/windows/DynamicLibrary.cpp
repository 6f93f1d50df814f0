/*
 * Loads a library by path, looks up its functions and unloads it, and also finds the running
 * program's own path. open() is the way to an instance and hands failures back as text; the
 * instance owns the module handle until its destructor frees it.
 */
#include "DynamicLibrary.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

namespace pellar::host {
namespace {

std::string systemMessage(DWORD code) {
    char *text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
    // pointer; LocalFree releases it.
    DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, reinterpret_cast<char *>(&text), 0, nullptr);
    std::string out = length == 0 || text == nullptr ? std::string() : std::string(text, length);
    LocalFree(text);
    // System messages end with a full stop and a line break; code 126 reads "system error 126 (The
    // specified module could not be found)".
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.')) {
        out.pop_back();
    }
    return "system error " + std::to_string(code) + (out.empty() ? "" : " (" + out + ")");
}

} // namespace

std::unique_ptr<DynamicLibrary> DynamicLibrary::open(const std::filesystem::path &file, std::string &error) {
    // LoadLibraryW takes the path as the wide text it is on Windows; the applet's own
    // directory is searched for the DLLs it depends on.
    HMODULE handle = LoadLibraryExW(file.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (handle == nullptr) {
        error = systemMessage(GetLastError());
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

// Addresses obtained from function() must not be called after this, as the module may be unloaded.
DynamicLibrary::~DynamicLibrary() { FreeLibrary(static_cast<HMODULE>(handle_)); }

DynamicLibrary::Function DynamicLibrary::function(const char *name) const {
    FARPROC address = GetProcAddress(static_cast<HMODULE>(handle_), name);
    Function f = nullptr;
    static_assert(sizeof f == sizeof address, "function pointers differ in size");
    // Copying the bytes converts between the function pointer types without a cast; a missing name
    // stays null.
    std::memcpy(&f, &address, sizeof f);
    return f;
}

std::filesystem::path executablePath() {
    std::vector<wchar_t> buffer(32768);
    DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // A full buffer means that the path was cut off, so it yields an empty path too.
    if (length == 0 || length >= buffer.size()) {
        return {};
    }
    return std::filesystem::path(std::wstring(buffer.data(), length));
}

} // namespace pellar::host
