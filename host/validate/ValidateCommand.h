#pragma once

// `pellview-host validate`: the checks of the table run against one build of the
// library, each in its own child process, and the report written.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pellar::validate {

class ValidateCommand {
public:
    // arguments: what follows "validate"; defaultLibrary: the library beside the program,
    // when there is one. Returns the exit status.
    static int run(const std::vector<std::string> &arguments,
                   const std::optional<std::filesystem::path> &defaultLibrary);
};

}  // namespace pellar::validate
