#pragma once

// The checks of what the header promises any host beyond the boundary's calls: the log
// formats, the records the library sends, a null free slot, messages before
// initialize, the callbacks' record borrowed for the call, no threads left running,
// and old records read no further than their version. Each delivers every inbound
// message of the document's exchanges and judges only the contract, not what this
// applet answers.

#include "validate/Check.h"

namespace pellar::validate {

class ContractChecks {
public:
    static CheckResult logFormats(const CheckContext &context);
    static CheckResult outboundRecords(const CheckContext &context);
    static CheckResult nullFreeSlot(const CheckContext &context);
    static CheckResult beforeInitialize(const CheckContext &context);
    static CheckResult callbackLifetime(const CheckContext &context);
    static CheckResult threads(const CheckContext &context);
    static CheckResult recordFields(const CheckContext &context);
};

}  // namespace pellar::validate
