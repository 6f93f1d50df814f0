#pragma once

// A new folder in the temporary folder, removed with everything in it when the object
// goes: where one check's child process puts its files, so that none is left behind
// when the child crashes or is ended.

#include <filesystem>

namespace pellar::validate {

class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    const std::filesystem::path &path() const { return folder; }

private:
    std::filesystem::path folder;
};

}  // namespace pellar::validate
