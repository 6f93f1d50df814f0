#pragma once

// Whether an address lies in the image of the module loaded from a file: a static
// answer of the applet must live as long as the module, so it must lie in its image.

#include <filesystem>

namespace pellar::validate {

class ModuleImage {
public:
    static bool contains(const std::filesystem::path &moduleFile, const void *address);
};

}  // namespace pellar::validate
