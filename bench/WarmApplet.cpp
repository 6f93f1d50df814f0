#include "WarmApplet.h"

#include <string>

namespace pellar::bench {

WarmApplet::WarmApplet(benchmark::State &state) {
    host.configPathAnswer = config.pathAnswer();
    std::string failure;
    warm = session.warmUp(failure);
    if (!warm) {
        state.SkipWithError(failure.c_str());
    }
}

}  // namespace pellar::bench
