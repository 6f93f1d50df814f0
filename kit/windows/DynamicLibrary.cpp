/*
 * Loads a DLL, looks up its functions and unloads it when the owning object goes, all through the
 * Win32 loader. A failed load gives a null pointer and a readable text, built by systemMessage
 * from the error code. The module and executable queries at the end need no DynamicLibrary object.
 */
#include "kit/DynamicLibrary.h"

#include "kit/Utf.h"

#define WIN32_LEAN_AND_MEAN
#include <cstring>
#include <string>
#include <vector>
#include <windows.h>

namespace pellar::kit {
namespace {

// The system's words for code. Some messages name the file as the insert "%1", which
// FormatMessage leaves as it is when told to ignore inserts: the file's name goes there.
std::string systemMessage(DWORD code, const std::filesystem::path &file) {
    char *text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address through the buffer
    // argument, hence the cast of &text; LocalFree below releases it.
    DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char *>(&text), 0, nullptr);
    std::string out = length == 0 || text == nullptr ? std::string() : std::string(text, length);
    LocalFree(text);
    // System messages end in a full stop and a line break, which would look wrong inside the
    // parentheses added below.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.')) {
        out.pop_back();
    }
    for (auto insert = out.find("%1"); insert != std::string::npos; insert = out.find("%1", insert)) {
        const std::string name = pathToUtf8(file.filename());
        out.replace(insert, 2, name);
        // Continues behind the inserted name, so a file name that itself contains "%1" is not
        // expanded again without end.
        insert += name.size();
    }
    return "system error " + std::to_string(code) + (out.empty() ? "" : " (" + out + ")");
}

}  // namespace

std::unique_ptr<DynamicLibrary> DynamicLibrary::openFull(const std::filesystem::path &full, std::string &error) {
    // No error dialog box for a missing or broken DLL: hosts and tests run unattended.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // The altered search path makes the loader look for the DLL's own dependencies in the DLL's
    // folder; it needs an absolute path.
    HMODULE opened = LoadLibraryExW(full.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    // Read at once, before another system call can replace the code.
    const DWORD code = GetLastError();
    SetErrorMode(previousMode);
    if (opened == nullptr) {
        error = systemMessage(code, full);
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(opened));
}

DynamicLibrary::~DynamicLibrary() { FreeLibrary(static_cast<HMODULE>(handle)); }

DynamicLibrary::Function DynamicLibrary::function(const char *name) const {
    // A name that is not exported gives null, which the copy below passes on.
    FARPROC address = GetProcAddress(static_cast<HMODULE>(handle), name);
    Function f = nullptr;
    static_assert(sizeof f == sizeof address, "function pointers differ in size");
    std::memcpy(&f, &address, sizeof f);
    return f;
}

bool DynamicLibrary::isLoaded(const std::filesystem::path &file) {
    HMODULE module = nullptr;
    // UNCHANGED_REFCOUNT takes no reference, so there is nothing to free afterwards.
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, file.c_str(), &module) != 0 &&
           module != nullptr;
}

std::filesystem::path executablePath() {
    std::vector<wchar_t> buffer(32768);
    DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // A length equal to the buffer size means the path was cut off; that and a failure both give
    // an empty path.
    if (length == 0 || length >= buffer.size()) {
        return {};
    }
    return std::filesystem::path(std::wstring(buffer.data(), length));
}

}  // namespace pellar::kit
