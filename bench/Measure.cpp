#include "Measure.h"

#include <fstream>
#include <unistd.h>

namespace pellar::bench {

std::int64_t residentKiB() {
    std::ifstream statm("/proc/self/statm");
    std::int64_t totalPages = 0;
    std::int64_t residentPages = 0;
    statm >> totalPages >> residentPages;
    return residentPages * static_cast<std::int64_t>(sysconf(_SC_PAGESIZE)) / 1024;
}

}  // namespace pellar::bench
