/*
 * Copies the built library to a fixed-width name in the temporary folder and removes it at
 * destruction.
 */
#include "CountedAppletFile.h"

#include <cstdio>
#include <system_error>
#include <unistd.h>

namespace pellar::bench {

CountedAppletFile::CountedAppletFile() {
    // One copy per process: the process ID, written at one width, keeps parallel counts apart.
    char name[48];
    // Zero padding to ten digits turns process 812 into pellar-count-0000000812.so.
    std::snprintf(name, sizeof name, "pellar-count-%010ld.so", static_cast<long>(getpid()));
    std::error_code status;
    const std::filesystem::path candidate = std::filesystem::temp_directory_path(status) / name;
    if (!status) {
        std::filesystem::copy_file(PELLAR_LIBRARY_PATH, candidate, std::filesystem::copy_options::overwrite_existing,
                                   status);
    }
    if (status) {
        failure = "cannot copy " + std::string(PELLAR_LIBRARY_PATH) + ": " + status.message();
        return;
    }
    // Set only once the copy exists, so that after a failure path() is empty and the destructor
    // removes nothing.
    file = candidate;
}

CountedAppletFile::~CountedAppletFile() {
    if (!file.empty()) {
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
}

}  // namespace pellar::bench
