/*
 * Warms up the session and reports a failure as a skipped benchmark or as text.
 */
#include "WarmApplet.h"

#include <string>

namespace pellar::bench {

WarmApplet::WarmApplet(benchmark::State &state) {
    std::string failure;
    if (!warmUp(failure)) {
        state.SkipWithError(failure.c_str());
    }
}

WarmApplet::WarmApplet(std::string &failure) { warmUp(failure); }

bool WarmApplet::warmUp(std::string &failure) {
    // Set before the messages go out, because the learn-more one makes the applet load its
    // configuration.
    host.configPathAnswer = config.pathAnswer();
    warm = session.warmUp(failure);
    return warm;
}

}  // namespace pellar::bench
