/*
 * Runs work a given number of times for instruction counting, and reads resident memory from the
 * kernel.
 */
#include "Measure.h"

#include <fstream>
#include <unistd.h>

namespace pellar::bench {

__attribute__((noinline)) void countedRuns(std::int64_t runs, const std::function<void()> &work) {
    for (std::int64_t run = 0; run < runs; ++run) {
        work();
    }
}

std::int64_t residentKiB() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t totalPages = 0;
    std::int64_t residentPages = 0;
    statm >> totalPages >> residentPages;
    // statm counts pages; if it cannot be read, the result is 0.
    return residentPages * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE)) / 1024;
}

}  // namespace pellar::bench
