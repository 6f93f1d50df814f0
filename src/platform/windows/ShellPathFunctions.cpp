// appendPath and getFileName on Windows: the shell's own PathAppendW and
// PathFindFileNameW. The platform-neutral rule layer stays for comparison.

#include <algorithm>
#include <shlwapi.h>
#include <vector>
#include <windows.h>

#include "platform/PathFunctions.h"

namespace pellar {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t is a UTF-16 unit on Windows");

bool appendPath(std::u16string &path, const std::u16string &part) {
    if (path.empty() || part.empty()) {
        return false;
    }
    // The shell appends in place and may write up to its classic limit into the
    // buffer, so the scratch buffer is never smaller than that, however short the
    // two parts are; room for the join itself comes on top.
    const std::size_t capacity = std::max<std::size_t>(path.size() + part.size() + 11, MAX_PATH);
    std::vector<wchar_t> scratch(capacity, L'\0');
    std::copy(path.begin(), path.end(), scratch.begin());
    const BOOL appended = PathAppendW(scratch.data(), reinterpret_cast<const wchar_t *>(part.c_str()));
    // What the shell left in the buffer becomes the path, whether or not it succeeded.
    path.assign(reinterpret_cast<const char16_t *>(scratch.data()));
    return appended != FALSE;
}

bool getFileName(const std::u16string &path, std::u16string &output) {
    output.assign(
        reinterpret_cast<const char16_t *>(PathFindFileNameW(reinterpret_cast<const wchar_t *>(path.c_str()))));
    return true;
}

}  // namespace pellar
