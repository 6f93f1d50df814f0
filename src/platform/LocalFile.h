#pragma once

#include <cstddef>
#include <string>

namespace pellar {

// Reads the whole content of a local file, named by a UTF-16 path taken up to its first
// NUL character, into bytes. Only plain files on a local path are read: the path is
// never treated as a URL and nothing is decompressed; devices, pipes and directories
// are refused, so that no read blocks or runs without end. False, with bytes empty,
// when the path is not valid UTF-16, the file cannot be opened or read, is not a
// regular file, or holds more than maxBytes bytes; the thread's last system error
// code then tells why (lastSystemError()).
bool readLocalFile(const std::u16string &path, std::size_t maxBytes, std::string &bytes);

}  // namespace pellar
