#pragma once

// The set-up every check repeats, written once: a fresh private copy of the library,
// loaded (a copy that does not load is the check's failure, with why), prepared, played,
// unloaded.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "validate/AppletUnderTest.h"
#include "validate/Check.h"
#include "validate/Findings.h"

namespace pellar::validate {

// One exchange played on its own copy, which is unloaded by then.
struct Played {
    std::unique_ptr<AppletUnderTest> applet;
    document::Outcome outcome;
    document::Exchange expected;  // the exchange with its placeholders filled in

    // What the library did, in the block's form, as two runs of it compare: the local
    // configuration file, whose name differs from run to run, written {config}; without
    // logs, the sends and the answer alone.
    std::string story(bool logs = true) const;
};

class FreshCopy {
public:
    using Prepare = std::function<void(AppletUnderTest &applet)>;
    using See = std::function<void(Played &played, const document::Exchange &exchange)>;

    // A loaded copy, or null with the failure in findings.
    static std::unique_ptr<AppletUnderTest> load(const CheckContext &context, Findings &findings);
    // Loads, prepares, plays the exchange from the set-up and unloads; nothing when the
    // copy did not load.
    static std::optional<Played> play(const CheckContext &context, Findings &findings, const document::Exchange &setup,
                                      const document::Exchange &exchange, const Prepare &prepare = {});
    // Every exchange of this platform from the document's set-up, each on a fresh copy;
    // false when a copy did not load.
    static bool playEvery(const CheckContext &context, Findings &findings, const See &see, const Prepare &prepare = {});
};

}  // namespace pellar::validate
