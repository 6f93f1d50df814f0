#include "kit/LibraryExports.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <stdexcept>

#include "kit/PeImage.h"

namespace pellar::kit {

std::set<std::string> elfExports(const ImageBytes &image) {
    const bool is64 = imageField(image, 4, 1) == 2;
    if (imageField(image, 5, 1) != 1) {
        throw std::runtime_error("only little-endian ELF files are read");
    }
    const unsigned word = is64 ? 8 : 4;
    const std::uint64_t sectionTable = imageField(image, is64 ? 0x28 : 0x20, word);
    const std::uint64_t sectionSize = imageField(image, is64 ? 0x3A : 0x2E, 2);
    const std::uint64_t sectionCount = imageField(image, is64 ? 0x3C : 0x30, 2);
    // Within a section header: type, file offset, size, link, entry size.
    const unsigned offsetAt = is64 ? 0x18 : 0x10;
    const unsigned sizeAt = is64 ? 0x20 : 0x14;
    const unsigned linkAt = is64 ? 0x28 : 0x18;
    const unsigned entrySizeAt = is64 ? 0x38 : 0x24;
    constexpr std::uint64_t dynamicSymbols = 11;
    std::set<std::string> names;
    bool found = false;
    for (std::uint64_t index = 0; index < sectionCount; ++index) {
        const std::uint64_t header = sectionTable + index * sectionSize;
        if (imageField(image, header + 4, 4) != dynamicSymbols) {
            continue;
        }
        found = true;
        const std::uint64_t strings = sectionTable + imageField(image, header + linkAt, 4) * sectionSize;
        const std::uint64_t stringsOffset = imageField(image, strings + offsetAt, word);
        const std::uint64_t symbols = imageField(image, header + offsetAt, word);
        const std::uint64_t entrySize = std::max<std::uint64_t>(imageField(image, header + entrySizeAt, word), 1);
        const std::uint64_t count = imageField(image, header + sizeAt, word) / entrySize;
        for (std::uint64_t symbol = 1; symbol < count; ++symbol) {
            const std::uint64_t entry = symbols + symbol * entrySize;
            // ELF32: name, value, size, info, other, section; ELF64: name, info, other, section, ...
            const std::uint64_t info = imageField(image, entry + (is64 ? 4 : 12), 1);
            const std::uint64_t section = imageField(image, entry + (is64 ? 6 : 14), 2);
            const std::uint64_t binding = info >> 4;
            if ((binding == 1 || binding == 2 || binding == 10) && section != 0) {  // global, weak, unique
                names.insert(imageName(image, stringsOffset + imageField(image, entry, 4)));
            }
        }
    }
    if (!found) {
        throw std::runtime_error("no dynamic symbol table");
    }
    return names;
}

std::set<std::string> libraryExports(const ImageBytes &image) {
    constexpr std::array<unsigned char, 4> elfMagic{0x7f, 'E', 'L', 'F'};
    if (image.size() >= elfMagic.size() && std::equal(elfMagic.begin(), elfMagic.end(), image.begin())) {
        return elfExports(image);
    }
    if (image.size() >= 2 && image[0] == 'M' && image[1] == 'Z') {
        return readPeImage(image).exports;
    }
    throw std::runtime_error("neither an ELF file nor a PE image");
}

std::set<std::string> libraryExports(const std::filesystem::path &file) { return libraryExports(readImageFile(file)); }

}  // namespace pellar::kit
