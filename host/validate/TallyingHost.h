#pragma once

// The recording host of the validator: it also tallies every log line since it began
// (the set-up's included, which the exchange runner forgets), for the checks of the log
// contract: how many there were, the directives outside the three their formats held,
// and how many came with further texts that were not empty.

#include <string>
#include <vector>

#include "kit/RecordingHost.h"

namespace pellar::validate {

class TallyingHost : public kit::RecordingHost {
public:
    int logsSeen() const { return seen; }
    const std::vector<std::u16string> &formatBreaches() const { return breaches; }
    int logsWithTexts() const { return withTexts; }

protected:
    void recorded(const kit::LogLine &line) override;

private:
    int seen = 0;
    int withTexts = 0;
    std::vector<std::u16string> breaches;
};

}  // namespace pellar::validate
