// A private copy of a library file in a fresh temporary folder, removed again with the
// copy. Loading a copy gives a fresh instance with its own state even when the process
// loaded the same file before, which an unloaded library does not promise.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace pellar::host {

class LibraryCopy {
public:
    // The copy, or null with what went wrong in error.
    static std::unique_ptr<LibraryCopy> make(const std::filesystem::path &library, std::string &error);
    ~LibraryCopy();
    LibraryCopy(const LibraryCopy &) = delete;
    LibraryCopy &operator=(const LibraryCopy &) = delete;

    const std::filesystem::path &file() const { return file_; }

private:
    LibraryCopy(std::filesystem::path folder, std::filesystem::path file)
        : folder_(std::move(folder)), file_(std::move(file)) {}
    std::filesystem::path folder_;
    std::filesystem::path file_;
};

}  // namespace pellar::host
