/*
 * Implements the loader functions for Windows with the system's module calls. Opening turns the
 * error code into text through describeError(), while the other functions report only by their
 * result.
 */
#ifdef _WIN32

#include <cstring>
#include <windows.h>

#include "LibraryLoader.h"

namespace pellar::test::loader {

namespace {

std::string describeError(DWORD code) {
    char *message = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in message, hence
    // the cast of a pointer to a pointer.
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<char *>(&message), 0, nullptr);
    std::string text = "LoadLibraryW failed with error " + std::to_string(code);
    if (length > 0 && message != nullptr) {
        text += ": ";
        text.append(message, length);
    }
    // The buffer belongs to the caller; LocalFree() accepts null when none was allocated.
    LocalFree(message);
    return text;
}

}  // namespace

void *openLibrary(const std::filesystem::path &path, std::string &error) {
    // No error dialog box for a missing or broken DLL: the tests run unattended.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE library = LoadLibraryW(path.c_str());
    // Read before the error mode is restored, as a later system call may overwrite the code.
    const DWORD code = GetLastError();
    SetErrorMode(previousMode);
    if (library == nullptr) {
        error = describeError(code);
    }
    return reinterpret_cast<void *>(library);
}

void *findSymbol(void *library, const char *name) {
    const FARPROC symbol = GetProcAddress(static_cast<HMODULE>(library), name);
    void *address = nullptr;
    static_assert(sizeof(address) == sizeof(symbol), "code and data pointers have one size on Windows");
    std::memcpy(&address, &symbol, sizeof(address));
    return address;
}

void closeLibrary(void *library) { FreeLibrary(static_cast<HMODULE>(library)); }

bool isLoaded(const std::filesystem::path &path) {
    HMODULE module = nullptr;
    // UNCHANGED_REFCOUNT takes no reference, so nothing has to be released after the query.
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, path.c_str(), &module) != 0 &&
           module != nullptr;
}

}  // namespace pellar::test::loader

#endif
