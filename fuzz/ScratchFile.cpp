/*
 * Creates a uniquely named file, replaces its content on request and deletes it on destruction.
 */
#include "ScratchFile.h"

#include <cstdio>
#include <stdlib.h>
#include <unistd.h>

#include "FuzzHost.h"

namespace pellar::fuzz {

ScratchFile::ScratchFile(const char *pattern) {
    std::string name(pattern);
    // mkstemp writes the final name into its argument, hence the copy of the pattern.
    const int fd = mkstemp(name.data());
    check(fd >= 0, "cannot create a scratch file");
    close(fd);
    native = name;
    // Widened char by char, which is right only for ASCII names.
    widePath = std::u16string(native.begin(), native.end());
}

ScratchFile::~ScratchFile() { unlink(native.c_str()); }

const std::u16string &ScratchFile::write(const std::string &bytes) const {
    std::FILE *file = std::fopen(native.c_str(), "wb");
    check(file != nullptr, "cannot write a scratch file");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return widePath;
}

}  // namespace pellar::fuzz
