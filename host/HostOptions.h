// pellview-host's command line.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pellar::host {

struct HostOptions {
    enum class Format { text, mermaid };

    std::optional<std::filesystem::path> library;
    std::optional<std::filesystem::path> appletFolder;
    std::optional<std::filesystem::path> localConfig;
    std::optional<std::filesystem::path> output;
    std::optional<std::filesystem::path> session;
    Format format = Format::text;
    bool quiet = false;
    bool printSession = false;
    bool help = false;
    bool version = false;

    // The options, or nothing with what is wrong in error.
    static std::optional<HostOptions> parse(const std::vector<std::string> &arguments, std::string &error);
    static std::string usage();
};

} // namespace pellar::host
