/*
 * Counts this process's threads as the entries of /proc/self/task; a failed or empty listing gives
 * -1, as a running process has at least one.
 */
#include "validate/ThreadCount.h"

#include <filesystem>
#include <system_error>

namespace pellar::validate {

int ThreadCount::now() {
    std::error_code status;
    int threads = 0;
    for (auto entry = std::filesystem::directory_iterator("/proc/self/task", status);
         !status && entry != std::filesystem::directory_iterator(); entry.increment(status)) {
        ++threads;
    }
    return status || threads == 0 ? -1 : threads;
}

}  // namespace pellar::validate
