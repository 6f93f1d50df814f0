#include "validate/PlatformFacts.h"

#include <sys/utsname.h>

namespace pellar::validate {

std::string PlatformFacts::platform() {
    utsname system{};
    const std::string width = std::to_string(sizeof(void *) * 8) + "-bit program";
    if (uname(&system) != 0) {
        return width;
    }
    return std::string(system.sysname) + " " + system.release + " " + system.machine + ", " + width;
}

std::string PlatformFacts::wineVersion() { return {}; }

// A shared object records no version of its own beyond its file name.
std::string PlatformFacts::fileVersion(const std::filesystem::path & /*library*/) { return {}; }

}  // namespace pellar::validate
