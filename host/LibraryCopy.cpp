/*
 * Copies a library into a newly made folder under the system's temporary directory and deletes
 * that folder when the owning object is destroyed.
 */
#include "LibraryCopy.h"

#include <random>
#include <system_error>

#include "FileProblem.h"
#include "Utf.h"

namespace pellar::host {

std::unique_ptr<LibraryCopy> LibraryCopy::make(const std::filesystem::path &library, std::string &error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(library, ec)) {
        error = "cannot load the applet library " + pathToUtf8(library) + ": " + FileProblem::whyUnreadable(library);
        return nullptr;
    }
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    std::random_device random;
    // An existing folder makes create_directory return false with ec clear, and the loop draws
    // another number; a real error sets ec and ends the loop. Eight taken names leave ec clear, so
    // the message then carries no reason.
    for (int attempt = 0; attempt < 8 && !ec; ++attempt) {
        std::filesystem::path folder = temp / ("pellview-host-" + std::to_string(random()));
        if (!std::filesystem::create_directory(folder, ec)) {
            continue;  // taken by another run, or ec tells why not
        }
        std::filesystem::path file = folder / library.filename();
        if (std::filesystem::copy_file(library, file, ec)) {
            return std::unique_ptr<LibraryCopy>(new LibraryCopy(folder, file));
        }
        // A separate code keeps in ec the reason the copy failed, which the message below prints.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        break;
    }
    error = "cannot copy the applet library " + pathToUtf8(library) + " to a temporary folder" +
            (ec ? ": " + ec.message() : std::string());
    return nullptr;
}

LibraryCopy::~LibraryCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace pellar::host
