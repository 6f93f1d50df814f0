#include "platform/windows/Utf8TextFile.h"

#include <cwchar>
#include <io.h>
#include <windows.h>

#include "platform/PathFunctions.h"

namespace pellar {

namespace {

// Whether the path names a file on disk. Opening in "ccs" mode reads the byte-order
// mark at once, which would wait without end on a pipe that nobody writes to, so
// anything else is refused before the run time opens it.
bool namesDiskFile(const wchar_t *path) {
    const HANDLE handle =
        CreateFileW(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool disk = GetFileType(handle) == FILE_TYPE_DISK;
    CloseHandle(handle);
    SetLastError(disk ? ERROR_SUCCESS : ERROR_INVALID_FUNCTION);
    return disk;
}

std::FILE *openUtf8Text(const std::u16string &path) {
    // A path off the local drives is answered as a missing file, before any connection.
    if (!namesLocalDrive(path)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    const auto *nativePath = reinterpret_cast<const wchar_t *>(path.c_str());
    return namesDiskFile(nativePath) ? _wfopen(nativePath, L"r, ccs=UTF-8") : nullptr;
}

}  // namespace

Utf8TextFile::Utf8TextFile(const std::u16string &path) : file(openUtf8Text(path)) {}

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

std::size_t Utf8TextFile::readPiece(wchar_t *buffer, std::size_t capacity) {
    std::size_t count = 0;
    while (count + 1 < capacity) {
        const std::wint_t unit = std::fgetwc(file);
        if (unit == WEOF) {
            break;
        }
        buffer[count++] = static_cast<wchar_t>(unit);
        if (unit == L'\n') {
            break;
        }
    }
    buffer[count] = L'\0';
    return count;
}

bool hasUtf16BigEndianMark(const std::u16string &path) {
    std::FILE *raw = _wfopen(reinterpret_cast<const wchar_t *>(path.c_str()), L"rb");
    if (raw == nullptr) {
        return false;
    }
    unsigned char mark[2] = {};
    const bool marked = std::fread(mark, 1, 2, raw) == 2 && mark[0] == 0xFE && mark[1] == 0xFF;
    std::fclose(raw);
    return marked;
}

}  // namespace pellar
