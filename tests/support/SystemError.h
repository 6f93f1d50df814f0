#pragma once

// Sets the calling thread's last system error code, the value that the library's log
// lines print as "system error": errno on POSIX, GetLastError() on Windows.

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#endif

namespace pellar::test {

inline void setLastSystemError(int code) {
#ifdef _WIN32
    SetLastError(static_cast<DWORD>(code));
#else
    errno = code;
#endif
}

}  // namespace pellar::test
