#pragma once

// What a report says about where it ran: the system and the program's width, wine's
// version when the Windows program runs under wine, and the version a library file
// records of itself.

#include <filesystem>
#include <string>

namespace pellar::validate {

class PlatformFacts {
public:
    // "Linux 6.1.0 x86_64, 64-bit program", "Windows 10.0, 32-bit program".
    static std::string platform();
    // Wine's version ("8.0"), or empty when not under wine.
    static std::string wineVersion();
    // The version the file records (a DLL's version resource), or empty when it records none.
    static std::string fileVersion(const std::filesystem::path &library);
};

}  // namespace pellar::validate
