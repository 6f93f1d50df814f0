#include "platform/windows/Utf8TextFile.h"

#include <windows.h>

#include <io.h>

#include <cwchar>

namespace pellar {

Utf8TextFile::Utf8TextFile(const std::u16string &path)
    : file(_wfopen(reinterpret_cast<const wchar_t *>(path.c_str()), L"r, ccs=UTF-8")) {}

Utf8TextFile::~Utf8TextFile() {
    if (file != nullptr) {
        std::fclose(file);
    }
}

bool Utf8TextFile::isDiskFileOfAtMost(std::uint64_t maxBytes) const {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    if (handle == INVALID_HANDLE_VALUE || GetFileType(handle) != FILE_TYPE_DISK) {
        SetLastError(ERROR_INVALID_FUNCTION);
        return false;
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(handle, &size)) {
        return false;
    }
    if (size.QuadPart < 0 || static_cast<std::uint64_t>(size.QuadPart) > maxBytes) {
        SetLastError(ERROR_FILE_TOO_LARGE);
        return false;
    }
    return true;
}

bool Utf8TextFile::readPiece(wchar_t *buffer, int capacity) { return std::fgetws(buffer, capacity, file) != nullptr; }

}  // namespace pellar
