#pragma once

// The checks of how the library stands up to its surroundings: peers that answer
// nonsense, texts that XML cannot carry, messages handed over from inside its own
// sends, and being loaded and unloaded again and again.

#include "validate/Check.h"

namespace pellar::validate {

class RobustnessChecks {
public:
    static CheckResult hostilePeers(const CheckContext &context);
    static CheckResult xmlCharacters(const CheckContext &context);
    static CheckResult nestedMessages(const CheckContext &context);
    static CheckResult loadCycles(const CheckContext &context);

    // The rounds of loadCycles and what they may grow by.
    static constexpr int rounds = 100;
    static constexpr int warmUpRounds = 10;
    static constexpr unsigned long long memoryGrowthLimit = 4ull << 20;
    static constexpr long handleGrowthLimit = 0;
};

}  // namespace pellar::validate
