#pragma once

// Standard output and standard error of this process sent to a file of its own while
// the object lives, for seeing whether a library writes to them: every write through
// the C run time's descriptors 1 and 2 (and, on Windows, the standard handles) lands
// there. text() ends the capture and gives what was written.

#include <cstdio>
#include <filesystem>
#include <string>

#include "kit/TemporaryFolder.h"

namespace pellar::validate {

class OutputCapture {
public:
    OutputCapture();
    ~OutputCapture();
    OutputCapture(const OutputCapture &) = delete;
    OutputCapture &operator=(const OutputCapture &) = delete;

    // False when the capture could not start; error() says why.
    bool capturing() const { return file != nullptr; }
    const std::string &error() const { return failure; }
    std::string text();

private:
    void restore();

    const kit::TemporaryFolder folder{"validate-output"};  // the file goes with it
    const std::filesystem::path path = folder.file("output.txt");
    std::FILE *file = nullptr;
    int savedOutput = -1;
    int savedError = -1;
    void *savedHandles[2] = {nullptr, nullptr};
    std::string failure;
};

}  // namespace pellar::validate
