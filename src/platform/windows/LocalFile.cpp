/*
 * Reads a size-limited disk file into memory and leaves the reason for a failure in the thread's
 * last error. The path must pass namesLocalDrive before CreateFileW sees it; type and size are
 * then checked on the open handle before a loop reads to the end. Each false return goes through
 * fail, which empties the output and sets the code that FileHandle keeps across the close.
 */
#include "platform/LocalFile.h"

#include <algorithm>
#include <limits>
#include <windows.h>

#include "platform/PathFunctions.h"
#include "platform/TextCodec.h"

namespace pellar {

namespace {

class FileHandle {
public:
    explicit FileHandle(HANDLE file) : handle(file) {}
    ~FileHandle() {
        if (handle != INVALID_HANDLE_VALUE) {
            const DWORD saved = GetLastError();  // the caller reports the error of the failed step
            CloseHandle(handle);
            SetLastError(saved);
        }
    }
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;
    HANDLE get() const { return handle; }

private:
    HANDLE handle;
};

bool fail(std::string &bytes, DWORD error) {
    bytes.clear();
    SetLastError(error);
    return false;
}

}  // namespace

bool readLocalFile(const std::u16string &path, std::size_t maxBytes, std::string &bytes) {
    bytes.clear();
    // A path off the local drives is answered as a missing file, before any connection.
    if (!namesLocalDrive(path)) {
        return fail(bytes, ERROR_FILE_NOT_FOUND);
    }
    const std::wstring nativePath(upToFirstNul(path).begin(), upToFirstNul(path).end());
    const FileHandle file(CreateFileW(nativePath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        return fail(bytes, GetLastError());
    }
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
        return fail(bytes, ERROR_INVALID_FUNCTION);
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) {
        return fail(bytes, GetLastError());
    }
    if (size.QuadPart < 0 || static_cast<unsigned long long>(size.QuadPart) > maxBytes) {
        return fail(bytes, ERROR_FILE_TOO_LARGE);
    }
    const std::size_t limit = std::min(maxBytes, std::numeric_limits<std::size_t>::max() - 1);
    // The spare byte lets a 100-byte file end without growing the buffer: 100 of 101 bytes fill,
    // then a read returns 0. With maxBytes 100, a filled 101st byte proves the file too large.
    bytes.resize(std::min(static_cast<std::size_t>(size.QuadPart), limit) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > limit) {
                return fail(bytes, ERROR_FILE_TOO_LARGE);
            }
            bytes.resize(std::min(limit + 1, bytes.size() * 2));
        }
        // Capped so that the count fits a DWORD. It is never 0, as a full buffer has just grown,
        // so a count of 0 means end of file.
        const std::size_t wanted = std::min<std::size_t>(bytes.size() - filled, 1u << 30);
        DWORD count = 0;
        if (!ReadFile(file.get(), bytes.data() + filled, static_cast<DWORD>(wanted), &count, nullptr)) {
            return fail(bytes, GetLastError());
        }
        if (count == 0) {
            break;
        }
        filled += count;
    }
    bytes.resize(filled);
    return true;
}

}  // namespace pellar
