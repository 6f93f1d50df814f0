// The built library exports exactly its three entry points. Read from the file itself,
// not through the loader: a symbol that leaks out (a template instantiation of the
// standard library, a helper without hidden visibility) could be bound by a host or by
// another plug-in in its place.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PeImage.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes readFile(const char *path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error(std::string("cannot open ") + path);
    }
    file.seekg(0, std::ios::end);
    Bytes image(static_cast<std::size_t>(file.tellg()));
    file.seekg(0, std::ios::beg);
    file.read(reinterpret_cast<char *>(image.data()), static_cast<std::streamsize>(image.size()));
    return image;
}

// Little-endian field of the given width at an offset, with a bounds check.
std::uint64_t field(const Bytes &image, std::uint64_t offset, unsigned width) {
    if (offset > image.size() || image.size() - offset < width) {
        throw std::runtime_error("truncated image");
    }
    std::uint64_t value = 0;
    for (unsigned i = 0; i < width; ++i) {
        value |= static_cast<std::uint64_t>(image[static_cast<std::size_t>(offset + i)]) << (8 * i);
    }
    return value;
}

std::string stringAt(const Bytes &image, std::uint64_t offset) {
    std::string text;
    for (auto at = static_cast<std::size_t>(offset); offset < image.size() && at < image.size() && image[at] != 0;
         ++at) {
        text.push_back(static_cast<char>(image[at]));
    }
    return text;
}

// The names of the defined global, weak and unique symbols of an ELF file's .dynsym:
// the ones a dynamic loader would let others bind to.
std::set<std::string> elfExports(const Bytes &image) {
    const bool is64 = field(image, 4, 1) == 2;
    if (field(image, 5, 1) != 1) {
        throw std::runtime_error("only little-endian ELF is read");
    }
    const unsigned word = is64 ? 8 : 4;
    const std::uint64_t sectionTable = field(image, is64 ? 0x28 : 0x20, word);
    const std::uint64_t sectionSize = field(image, is64 ? 0x3A : 0x2E, 2);
    const std::uint64_t sectionCount = field(image, is64 ? 0x3C : 0x30, 2);
    // Offsets within a section header: type, link, file offset, size, entry size.
    const unsigned typeAt = 4;
    const unsigned offsetAt = is64 ? 0x18 : 0x10;
    const unsigned sizeAt = is64 ? 0x20 : 0x14;
    const unsigned linkAt = is64 ? 0x28 : 0x18;
    const unsigned entrySizeAt = is64 ? 0x38 : 0x24;
    constexpr std::uint64_t dynamicSymbolTable = 11;

    std::set<std::string> names;
    bool found = false;
    for (std::uint64_t index = 0; index < sectionCount; ++index) {
        const std::uint64_t header = sectionTable + index * sectionSize;
        if (field(image, header + typeAt, 4) != dynamicSymbolTable) {
            continue;
        }
        found = true;
        const std::uint64_t strings = sectionTable + field(image, header + linkAt, 4) * sectionSize;
        const std::uint64_t stringsOffset = field(image, strings + offsetAt, word);
        const std::uint64_t symbols = field(image, header + offsetAt, word);
        const std::uint64_t entrySize = field(image, header + entrySizeAt, word);
        const std::uint64_t count = field(image, header + sizeAt, word) / entrySize;
        for (std::uint64_t symbol = 1; symbol < count; ++symbol) {
            const std::uint64_t entry = symbols + symbol * entrySize;
            // ELF32: name, value, size, info, other, section; ELF64: name, info, other, section, ...
            const std::uint64_t info = field(image, entry + (is64 ? 4 : 12), 1);
            const std::uint64_t section = field(image, entry + (is64 ? 6 : 14), 2);
            const std::uint64_t binding = info >> 4;
            const bool visible = binding == 1 || binding == 2 || binding == 10;  // global, weak, unique
            if (visible && section != 0) {
                names.insert(stringAt(image, stringsOffset + field(image, entry, 4)));
            }
        }
    }
    if (!found) {
        throw std::runtime_error("no dynamic symbol table");
    }
    return names;
}

std::set<std::string> exportedNames(const Bytes &image) {
    const unsigned char elfMagic[] = {0x7f, 'E', 'L', 'F'};
    if (image.size() >= sizeof elfMagic && std::memcmp(image.data(), elfMagic, sizeof elfMagic) == 0) {
        return elfExports(image);
    }
    if (image.size() >= 2 && image[0] == 'M' && image[1] == 'Z') {
        return pellar::test::readPeImage(image).exports;
    }
    throw std::runtime_error("not an ELF file");
}

TEST(BoundarySymbols, ExactlyTheThreeEntryPointsAreExported) {
    const std::set<std::string> expected{"finalize", "initialize", "processMessage"};
    EXPECT_EQ(exportedNames(readFile(PELLAR_LIBRARY_PATH)), expected);
}

TEST(BoundarySymbols, ReaderSeesWhatALeakingModuleExports) {
    // The reader itself must notice leaked symbols, or the test above proves nothing.
    // This test program is such a module: it exports the standard library's template
    // instantiations that it uses, as weak symbols.
#ifdef __linux__
    const std::set<std::string> leaked = exportedNames(readFile("/proc/self/exe"));
    EXPECT_TRUE(
        std::any_of(leaked.begin(), leaked.end(), [](const std::string &name) { return name.rfind("_ZNSt", 0) == 0; }));
#endif
    EXPECT_THROW(exportedNames(Bytes{'M', 'Z', 0, 0}), std::runtime_error);
}

}  // namespace
