#pragma once

// The bytes of a library or program file, and the two ways its headers are read: a
// little-endian field and a zero-terminated name, both checked against the file's end,
// so that a cut or hostile file throws instead of reading past it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace pellar::kit {

using ImageBytes = std::vector<unsigned char>;

// Throws std::runtime_error when the file cannot be read.
ImageBytes readImageFile(const std::filesystem::path &file);

// Throws std::runtime_error when the field reaches past the end.
std::uint64_t imageField(const ImageBytes &image, std::uint64_t offset, unsigned width);

// Throws std::runtime_error when the name starts past the end.
std::string imageName(const ImageBytes &image, std::uint64_t offset);

}  // namespace pellar::kit
