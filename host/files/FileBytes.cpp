/*
 * Reads a file whole in binary mode, so line ends arrive unchanged, and returns nothing if opening
 * fails.
 */
#include "files/FileBytes.h"

#include <fstream>
#include <sstream>

namespace pellar::host {

std::optional<std::string> readFileBytes(const std::filesystem::path &file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace pellar::host
