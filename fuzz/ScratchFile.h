#pragma once

#include <string>

namespace pellar::fuzz {

// A file of this process in /tmp that the targets rewrite for each input and that is
// removed at exit. The name pattern ends in "XXXXXX" (mkstemp).
class ScratchFile {
public:
    explicit ScratchFile(const char *pattern);
    ~ScratchFile();
    ScratchFile(const ScratchFile &) = delete;
    ScratchFile &operator=(const ScratchFile &) = delete;

    // Replaces the content; returns the file's path.
    const std::u16string &write(const std::string &bytes) const;
    const std::u16string &path() const { return widePath; }

private:
    std::string native;
    std::u16string widePath;
};

}  // namespace pellar::fuzz
