/*
 * Counts this process's threads from a system-wide snapshot, giving -1 when none can be taken.
 */
#include "validate/ThreadCount.h"

// windows.h first: tlhelp32.h needs its types.
// clang-format off
#include <windows.h>
#include <tlhelp32.h>
// clang-format on

namespace pellar::validate {

int ThreadCount::now() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return -1;
    }
    const DWORD process = GetCurrentProcessId();
    int threads = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        // The snapshot lists the threads of every process, whatever process id is passed, so the
        // owner has to be compared here.
        threads += entry.th32OwnerProcessID == process ? 1 : 0;
        entry.dwSize = sizeof entry;
    }
    CloseHandle(snapshot);
    return threads;
}

}  // namespace pellar::validate
