#pragma once

// The command line of `pellview-host validate`.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kit/OptionTable.h"
#include "validate/Check.h"
#include "validate/ReportFormats.h"

namespace pellar::validate {

struct ValidateOptions {
    std::optional<std::filesystem::path> library;
    bool list = false;
    bool help = false;
    std::vector<std::string> only;  // patterns; empty: every check
    std::vector<std::string> skip;  // patterns of checks left out
    const ReportFormat *format = &ReportFormats::byDefault();
    std::optional<std::filesystem::path> output;
    int timeLimitSeconds = defaultCheckSeconds;  // what one check may take
    bool contractOnly = false;                   // --profile contract: the contract's checks alone
    std::optional<std::string> runCheck;         // the hidden option of a check's child process

    // arguments: what follows "validate". Nothing, with why in error, when they are wrong.
    static std::optional<ValidateOptions> parse(const std::vector<std::string> &arguments, std::string &error);
    static std::string usage();

    // Whether a check of that name is selected (by --only, and not left out by --skip): a
    // pattern with * or ? matches the whole name, one without every name that holds it.
    bool selects(const std::string &name) const;

private:
    // The options, each writing into options.
    static kit::OptionTable table(ValidateOptions &options);
};

}  // namespace pellar::validate
