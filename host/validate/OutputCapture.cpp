/*
 * Points descriptors 1 and 2 at a temporary file and puts them back when the text is asked for or
 * the object goes. The constructor saves duplicates of both descriptors, and restore uses them up,
 * so text() followed by the destructor restores only once.
 */
#include "validate/OutputCapture.h"

#include <fstream>
#include <iterator>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#define pellar_dup _dup
#define pellar_dup2 _dup2
#define pellar_close _close
#define pellar_fileno _fileno
#else
#include <unistd.h>
#define pellar_dup dup
#define pellar_dup2 dup2
#define pellar_close close
#define pellar_fileno fileno
#endif

namespace pellar::validate {

OutputCapture::OutputCapture() {
    file = std::fopen(path.string().c_str(), "w+b");
    if (file == nullptr) {
        failure = "cannot make the file " + path.string();
        return;
    }
    // Text buffered before the capture must go to the real output now; flushed later, it would
    // land in the file.
    std::fflush(stdout);
    std::fflush(stderr);
    savedOutput = pellar_dup(1);
    savedError = pellar_dup(2);
    pellar_dup2(pellar_fileno(file), 1);
    pellar_dup2(pellar_fileno(file), 2);
#ifdef _WIN32
    // Writes through the Windows standard handles do not pass through the descriptors, so these
    // are switched separately.
    savedHandles[0] = GetStdHandle(STD_OUTPUT_HANDLE);
    savedHandles[1] = GetStdHandle(STD_ERROR_HANDLE);
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(pellar_fileno(file)));
    SetStdHandle(STD_OUTPUT_HANDLE, handle);
    SetStdHandle(STD_ERROR_HANDLE, handle);
#endif
}

OutputCapture::~OutputCapture() {
    restore();
    if (file != nullptr) {
        std::fclose(file);
    }
}

void OutputCapture::restore() {
    // Negative when the file could not be opened or the output is already back.
    if (savedOutput < 0) {
        return;
    }
    // Must come before the descriptors are put back, or text still buffered would miss the file.
    std::fflush(stdout);
    std::fflush(stderr);
    pellar_dup2(savedOutput, 1);
    pellar_dup2(savedError, 2);
    pellar_close(savedOutput);
    pellar_close(savedError);
    savedOutput = -1;
    savedError = -1;
#ifdef _WIN32
    SetStdHandle(STD_OUTPUT_HANDLE, savedHandles[0]);
    SetStdHandle(STD_ERROR_HANDLE, savedHandles[1]);
#endif
}

std::string OutputCapture::text() {
    restore();
    if (file == nullptr) {
        return {};
    }
    std::fflush(file);
    std::ifstream written(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>());
}

}  // namespace pellar::validate
