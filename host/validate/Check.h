#pragma once

// One row of the validator's table: a name, what a pass proves, and the function that
// runs it. A check runs in a child process of its own on a fresh private copy of the
// library, so it may crash or hang without taking the others with it.

#include <filesystem>
#include <functional>
#include <string>

#include "kit/document/MessageDocument.h"
#include "validate/CheckResult.h"

namespace pellar::validate {

class PayloadSchemas;

// What one check may take in its child process unless --time-limit says otherwise: the
// slowest check (the load cycles under wine) takes a tenth of it.
inline constexpr int defaultCheckSeconds = 120;

// What every check is given.
struct CheckContext {
    std::filesystem::path library;
    const document::MessageDocument &document;
    const PayloadSchemas &schemas;
    int timeLimitSeconds = defaultCheckSeconds;
};

// contract: what any plug-in of the container contract must do, judged on its own
// terms; applet: this applet's documented behaviour besides.
enum class Profile { contract, applet };

struct Check {
    std::string name;
    std::string proves;
    std::function<CheckResult(const CheckContext &context)> run;
    Profile profile = Profile::applet;
};

}  // namespace pellar::validate
