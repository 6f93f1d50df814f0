#include "kit/PeImage.h"

#include <algorithm>
#include <stdexcept>

namespace pellar::kit {

namespace {

using Bytes = ImageBytes;

// The PE headers' fields are at most 32 bits wide.
std::uint32_t field(const Bytes &image, std::uint64_t offset, unsigned width) {
    return static_cast<std::uint32_t>(imageField(image, offset, width));
}

struct Section {
    std::uint32_t virtualAddress;
    std::uint32_t virtualSize;
    std::uint32_t rawOffset;
    std::uint32_t rawSize;
};

class Layout {
public:
    explicit Layout(const Bytes &bytes) : image(bytes) {
        if (field(image, 0, 2) != 0x5A4D) {  // "MZ"
            throw std::runtime_error("not a PE image");
        }
        const std::uint32_t peHeader = field(image, 0x3C, 4);
        if (field(image, peHeader, 4) != 0x00004550) {  // "PE\0\0"
            throw std::runtime_error("no PE signature");
        }
        const std::uint64_t coff = peHeader + 4;
        machine = static_cast<std::uint16_t>(field(image, coff, 2));
        const std::uint32_t sectionCount = field(image, coff + 2, 2);
        const std::uint32_t optionalSize = field(image, coff + 16, 2);
        optional = coff + 20;
        const std::uint32_t magic = field(image, optional, 2);
        directories = optional + (magic == 0x20B ? 112 : 96);
        const std::uint64_t sectionTable = optional + optionalSize;
        for (std::uint32_t index = 0; index < sectionCount; ++index) {
            const std::uint64_t header = sectionTable + index * 40ull;
            sections.push_back(Section{field(image, header + 12, 4), field(image, header + 8, 4),
                                       field(image, header + 20, 4), field(image, header + 16, 4)});
        }
    }

    // RVA and size of data directory entry index (0 exports, 1 imports).
    std::uint32_t directoryAddress(unsigned index) const { return field(image, directories + index * 8ull, 4); }

    std::uint64_t offsetOf(std::uint32_t rva) const {
        for (const Section &section : sections) {
            const std::uint32_t extent = std::max(section.virtualSize, section.rawSize);
            if (rva >= section.virtualAddress && rva - section.virtualAddress < extent) {
                return static_cast<std::uint64_t>(rva - section.virtualAddress) + section.rawOffset;
            }
        }
        throw std::runtime_error("address outside every section");
    }

    std::uint16_t machine = 0;

private:
    const Bytes &image;
    std::uint64_t optional = 0;
    std::uint64_t directories = 0;
    std::vector<Section> sections;
};

std::set<std::string> exportNames(const Bytes &image, const Layout &layout) {
    std::set<std::string> names;
    const std::uint32_t directory = layout.directoryAddress(0);
    if (directory == 0) {
        return names;
    }
    const std::uint64_t table = layout.offsetOf(directory);
    const std::uint32_t count = field(image, table + 24, 4);
    const std::uint64_t nameTable = layout.offsetOf(field(image, table + 32, 4));
    for (std::uint32_t index = 0; index < count; ++index) {
        names.insert(imageName(image, layout.offsetOf(field(image, nameTable + index * 4ull, 4))));
    }
    return names;
}

std::set<std::string> importedDlls(const Bytes &image, const Layout &layout) {
    std::set<std::string> names;
    const std::uint32_t directory = layout.directoryAddress(1);
    if (directory == 0) {
        return names;
    }
    // Descriptors of 20 bytes, the DLL's name at offset 12, closed by an empty one.
    for (std::uint64_t entry = layout.offsetOf(directory);; entry += 20) {
        const std::uint32_t name = field(image, entry + 12, 4);
        if (name == 0 && field(image, entry, 4) == 0) {
            break;
        }
        names.insert(imageName(image, layout.offsetOf(name)));
    }
    return names;
}

}  // namespace

PeImage readPeImage(const ImageBytes &bytes) {
    const Layout layout(bytes);
    PeImage result;
    result.machine = layout.machine;
    result.exports = exportNames(bytes, layout);
    result.importedDlls = importedDlls(bytes, layout);
    return result;
}

}  // namespace pellar::kit
