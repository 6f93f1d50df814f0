#include "validate/PlatformFacts.h"

#include <sys/utsname.h>

namespace pellar::validate {

std::string PlatformFacts::platform() {
    utsname system{};
    std::string width = std::to_string(sizeof(void *) * 8) + "-bit program";
    if (uname(&system) != 0) {
        return width;
    }
    const auto text = [](const char *field) { return std::string(field); };
    return text(&system.sysname[0]) + " " + text(&system.release[0]) + " " + text(&system.machine[0]) + ", " + width;
}

std::string PlatformFacts::wineVersion() { return {}; }

// A shared object records no version of its own beyond its file name.
std::string PlatformFacts::fileVersion(const std::filesystem::path & /*library*/) { return {}; }

}  // namespace pellar::validate
