#pragma once

// One row of the validator's table: a name, what a pass proves, and the function that
// runs it. A check runs in a child process of its own on a fresh private copy of the
// library, so it may crash or hang without taking the others with it.

#include <filesystem>
#include <functional>
#include <string>

#include "CheckResult.h"
#include "kit/document/MessageDocument.h"

namespace pellar::validate {

class PayloadSchemas;

// What every check is given.
struct CheckContext {
    std::filesystem::path library;
    const document::MessageDocument &document;
    const PayloadSchemas &schemas;
    int timeLimitSeconds = 120;  // what one check may take in its child process
};

struct Check {
    std::string name;
    std::string proves;
    std::function<CheckResult(const CheckContext &context)> run;
};

}  // namespace pellar::validate
