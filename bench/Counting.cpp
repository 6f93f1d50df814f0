// time() for the whole process: the executable's definition comes first in the global
// scope, so libxml2 and the dlopened applet bind to it, as they do to HeapCounter's
// malloc family. Until counting starts it reads the real clock.

#include "Counting.h"

#include <ctime>

namespace {

bool countingStarted = false;

}  // namespace

extern "C" std::time_t time(std::time_t *out) noexcept {
    std::timespec now{};
    std::time_t seconds = 0;
    if (!countingStarted) {
        seconds = clock_gettime(CLOCK_REALTIME, &now) == 0 ? now.tv_sec : static_cast<std::time_t>(-1);
    }
    if (out != nullptr) {
        *out = seconds;
    }
    return seconds;
}

namespace pellar::bench {

void startCounting() { countingStarted = true; }

bool counting() { return countingStarted; }

}  // namespace pellar::bench
