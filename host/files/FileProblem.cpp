#include "files/FileProblem.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace pellar::host {
namespace {

// The system's reason for the last failed open, found by opening again: the streams
// keep no reason of their own, but the C library's errno tells it right after.
std::string systemReason(const std::filesystem::path &file, std::ios::openmode mode) {
    errno = 0;
    std::fstream probe(file, mode | std::ios::binary);
    if (probe) {
        return "it could be opened only on a second try";
    }
    int code = errno;
    return code == 0 ? "the system gives no reason" : std::error_code(code, std::generic_category()).message();
}

}  // namespace

std::string FileProblem::whyUnreadable(const std::filesystem::path &file) {
    std::error_code ec;
    auto status = std::filesystem::status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        return "no such file";
    }
    if (status.type() == std::filesystem::file_type::directory) {
        return "it is a directory";
    }
    return systemReason(file, std::ios::in);
}

std::string FileProblem::whyUnwritable(const std::filesystem::path &file) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        return "it is a directory";
    }
    auto parent = file.parent_path();
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        return "its folder does not exist";
    }
    return systemReason(file, std::ios::out | std::ios::app);
}

}  // namespace pellar::host
