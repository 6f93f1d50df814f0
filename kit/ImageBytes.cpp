#include "kit/ImageBytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pellar::kit {

ImageBytes readImageFile(const std::filesystem::path &file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        throw std::runtime_error("cannot open " + file.string());
    }
    return ImageBytes(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

std::uint64_t imageField(const ImageBytes &image, std::uint64_t offset, unsigned width) {
    if (offset > image.size() || image.size() - offset < width) {
        throw std::runtime_error("the file is cut short");
    }
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        value |= static_cast<std::uint64_t>(image[static_cast<std::size_t>(offset + i)]) << (8 * i);
    }
    return value;
}

std::string imageName(const ImageBytes &image, std::uint64_t offset) {
    if (offset >= image.size()) {
        throw std::runtime_error("a name outside the file");
    }
    std::string text;
    for (auto at = static_cast<std::size_t>(offset); at < image.size() && image[at] != 0; ++at) {
        text.push_back(static_cast<char>(image[at]));
    }
    return text;
}

}  // namespace pellar::kit
