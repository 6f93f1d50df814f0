// pellview-host's command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kit/OptionTable.h"
#include "trace/formats/TraceFormats.h"

namespace pellar::host {

struct HostOptions {
    std::optional<std::filesystem::path> library;
    std::optional<std::filesystem::path> appletFolder;
    std::optional<std::filesystem::path> localConfig;
    std::optional<std::filesystem::path> output;
    std::optional<std::filesystem::path> session;
    std::optional<std::filesystem::path> record;   // --record FILE
    std::optional<std::filesystem::path> compare;  // --compare OTHER_LIBRARY
    bool sessionFromStandardInput = false;         // "-" as the session file
    const TraceFormat *format = &TraceFormats::byDefault();
    bool formatGiven = false;
    bool quiet = false;
    bool strict = false;
    bool printSession = false;
    bool help = false;
    bool version = false;

    // The options, or nothing with what is wrong in error.
    static std::optional<HostOptions> parse(const std::vector<std::string> &arguments, std::string &error);
    static std::string usage();

private:
    // The options, each writing into options.
    static kit::OptionTable table(HostOptions &options);
    // Refuses options that cannot go together.
    static std::optional<HostOptions> checked(HostOptions options, std::string &error);
};

}  // namespace pellar::host
