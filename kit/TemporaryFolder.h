#pragma once

// A new folder of this process's own, removed with everything in it when the object
// goes: where a test, the validator's checks, the loader's private copies and the
// allocation sweep put their files, so that parallel programs never collide and nothing
// is left behind. It is made in the system's temporary folder (or in a given one) and
// named "pellar-PURPOSE-" and a random number, tried again on a clash.
//
//   const kit::TemporaryFolder temporary("dictionary");
//   std::ofstream(temporary.file("en.dict")) << ...;

#include <filesystem>
#include <string>

namespace pellar::kit {

class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string &purpose);
    TemporaryFolder(const std::string &purpose, const std::filesystem::path &base);
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    // False when no folder could be made: path() is then the base itself, so that the
    // files still land somewhere, and nothing is removed.
    bool made() const { return own; }
    const std::filesystem::path &path() const { return folder; }
    // The folder's own name, unique among the programs running: for a file whose name
    // must be unique too (a library copy the platform's loader must not mistake).
    std::string name() const { return folder.filename().string(); }
    // A path in the folder (nothing is made).
    std::filesystem::path file(const std::string &fileName) const { return folder / fileName; }

private:
    std::filesystem::path folder;
    bool own = false;
};

}  // namespace pellar::kit
