// The bytes of a file the user named (a session, a dictionary), read whole; why it
// could not be read is FileProblem's to say.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pellar::host {

// The bytes of a whole file; nothing when it cannot be opened.
std::optional<std::string> readFileBytes(const std::filesystem::path &file);

}  // namespace pellar::host
