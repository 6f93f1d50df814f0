#include "ExportTable.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace pellar::validate {

namespace {

using Bytes = std::vector<unsigned char>;

// A little-endian field of the given width at an offset, bounds checked.
std::uint64_t field(const Bytes &image, std::uint64_t offset, unsigned width) {
    if (offset > image.size() || image.size() - offset < width) {
        throw std::runtime_error("the file is cut short");
    }
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        value |= static_cast<std::uint64_t>(image[static_cast<std::size_t>(offset + i)]) << (8 * i);
    }
    return value;
}

std::string stringAt(const Bytes &image, std::uint64_t offset) {
    if (offset >= image.size()) {
        throw std::runtime_error("a name outside the file");
    }
    std::string text;
    for (auto at = static_cast<std::size_t>(offset); at < image.size() && image[at] != 0; ++at) {
        text.push_back(static_cast<char>(image[at]));
    }
    return text;
}

std::set<std::string> elfExports(const Bytes &image) {
    const bool is64 = field(image, 4, 1) == 2;
    if (field(image, 5, 1) != 1) {
        throw std::runtime_error("only little-endian ELF files are read");
    }
    const unsigned word = is64 ? 8 : 4;
    const std::uint64_t sectionTable = field(image, is64 ? 0x28 : 0x20, word);
    const std::uint64_t sectionSize = field(image, is64 ? 0x3A : 0x2E, 2);
    const std::uint64_t sectionCount = field(image, is64 ? 0x3C : 0x30, 2);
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
        if (field(image, header + 4, 4) != dynamicSymbols) {
            continue;
        }
        found = true;
        const std::uint64_t strings = sectionTable + field(image, header + linkAt, 4) * sectionSize;
        const std::uint64_t stringsOffset = field(image, strings + offsetAt, word);
        const std::uint64_t symbols = field(image, header + offsetAt, word);
        const std::uint64_t entrySize = std::max<std::uint64_t>(field(image, header + entrySizeAt, word), 1);
        const std::uint64_t count = field(image, header + sizeAt, word) / entrySize;
        for (std::uint64_t symbol = 1; symbol < count; ++symbol) {
            const std::uint64_t entry = symbols + symbol * entrySize;
            const std::uint64_t info = field(image, entry + (is64 ? 4 : 12), 1);
            const std::uint64_t section = field(image, entry + (is64 ? 6 : 14), 2);
            const std::uint64_t binding = info >> 4;
            if ((binding == 1 || binding == 2 || binding == 10) && section != 0) {  // global, weak, unique
                names.insert(stringAt(image, stringsOffset + field(image, entry, 4)));
            }
        }
    }
    if (!found) {
        throw std::runtime_error("no dynamic symbol table");
    }
    return names;
}

// The file offset of a relative virtual address of a PE image.
std::uint64_t peOffset(const Bytes &image, std::uint64_t sectionTable, std::uint64_t sectionCount, std::uint64_t rva) {
    for (std::uint64_t index = 0; index < sectionCount; ++index) {
        const std::uint64_t header = sectionTable + index * 40;
        const std::uint64_t address = field(image, header + 12, 4);
        const std::uint64_t extent = std::max(field(image, header + 8, 4), field(image, header + 16, 4));
        if (rva >= address && rva - address < extent) {
            return rva - address + field(image, header + 20, 4);
        }
    }
    throw std::runtime_error("an address outside every section");
}

std::set<std::string> peExports(const Bytes &image) {
    const std::uint64_t peHeader = field(image, 0x3C, 4);
    if (field(image, peHeader, 4) != 0x00004550) {  // "PE\0\0"
        throw std::runtime_error("no PE signature");
    }
    const std::uint64_t coff = peHeader + 4;
    const std::uint64_t sectionCount = field(image, coff + 2, 2);
    const std::uint64_t optional = coff + 20;
    const std::uint64_t directories = optional + (field(image, optional, 2) == 0x20B ? 112 : 96);
    const std::uint64_t sectionTable = optional + field(image, coff + 16, 2);
    std::set<std::string> names;
    const std::uint64_t directory = field(image, directories, 4);
    if (directory == 0) {
        return names;
    }
    const std::uint64_t table = peOffset(image, sectionTable, sectionCount, directory);
    const std::uint64_t count = field(image, table + 24, 4);
    const std::uint64_t nameTable = peOffset(image, sectionTable, sectionCount, field(image, table + 32, 4));
    for (std::uint64_t index = 0; index < count; ++index) {
        names.insert(
            stringAt(image, peOffset(image, sectionTable, sectionCount, field(image, nameTable + index * 4, 4))));
    }
    return names;
}

}  // namespace

std::set<std::string> ExportTable::read(const std::filesystem::path &file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        throw std::runtime_error("cannot read the file");
    }
    const Bytes image{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    constexpr std::array<unsigned char, 4> elfMagic{0x7f, 'E', 'L', 'F'};
    if (image.size() >= elfMagic.size() && std::equal(elfMagic.begin(), elfMagic.end(), image.begin())) {
        return elfExports(image);
    }
    if (image.size() >= 2 && image[0] == 'M' && image[1] == 'Z') {
        return peExports(image);
    }
    throw std::runtime_error("neither an ELF file nor a PE image");
}

}  // namespace pellar::validate
