#pragma once

// The document limits of the public header, tried on every inbound message the
// document's exchanges hand over as markup: a payload at a limit is handled as the
// payload without the addition, one past it as a payload that is not XML (what the
// message's own section answers then), and so is one with an entity declaration.

#include "validate/Check.h"

namespace pellar::validate {

class LimitChecks {
public:
    static CheckResult documentLimits(const CheckContext &context);
};

}  // namespace pellar::validate
