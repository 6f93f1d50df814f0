#pragma once

#include <benchmark/benchmark.h>
#include <string>

#include "BenchHost.h"
#include "Payloads.h"
#include "Session.h"

namespace pellar::bench {

// What most benchmarks start from: a freshly loaded applet, its host reading a small
// local configuration, brought to the state a user sees the panel in (Session::warmUp).
// When that fails the benchmark is marked as skipped with the reason, and ready() is
// false.
class WarmApplet {
public:
    explicit WarmApplet(benchmark::State &state);
    // The same outside a benchmark: failure says why it is not ready.
    explicit WarmApplet(std::string &failure);
    WarmApplet(const WarmApplet &) = delete;
    WarmApplet &operator=(const WarmApplet &) = delete;

    bool ready() const { return warm; }

    BenchHost host;
    const ConfigFile config{2};
    const Session session{host};

private:
    bool warmUp(std::string &failure);

    bool warm = false;
};

}  // namespace pellar::bench
