#pragma once

// The checks that play the reference's example exchanges: one exchange byte for byte,
// and every payload of every exchange against the payload schemas.

#include "kit/document/Exchange.h"
#include "validate/Check.h"

namespace pellar::validate {

class ExchangeChecks {
public:
    static CheckResult one(const CheckContext &context, const document::Exchange &exchange);
    static CheckResult schemas(const CheckContext &context);
};

}  // namespace pellar::validate
