#include "platform/LocalFile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/TextCodec.h"

namespace pellar {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : fd(descriptor) {}
    ~FileDescriptor() {
        if (fd >= 0) {
            const int saved = errno;  // the caller reports the error of the failed step
            ::close(fd);
            errno = saved;
        }
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return fd; }

private:
    int fd;
};

bool fail(std::string &bytes, int error) {
    bytes.clear();
    errno = error;
    return false;
}

}  // namespace

bool readLocalFile(const std::u16string &path, std::size_t maxBytes, std::string &bytes) {
    bytes.clear();
    std::string nativePath;
    if (!utf16ToUtf8(upToFirstNul(path), nativePath)) {
        return fail(bytes, EILSEQ);
    }
    // O_NONBLOCK keeps the open itself from waiting on a FIFO; regular files ignore it.
    const FileDescriptor file(::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) {
        return fail(bytes, errno);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        return fail(bytes, errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return fail(bytes, S_ISDIR(status.st_mode) ? EISDIR : EINVAL);
    }
    if (status.st_size < 0 || static_cast<unsigned long long>(status.st_size) > maxBytes) {
        return fail(bytes, EFBIG);
    }
    // One byte more than the file claims to hold, so that a file growing while it is
    // read (or one of /proc, which claims 0) is read to its end or found too large.
    const std::size_t limit = std::min(maxBytes, std::numeric_limits<std::size_t>::max() - 1);
    bytes.resize(std::min(static_cast<std::size_t>(status.st_size), limit) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > limit) {
                return fail(bytes, EFBIG);
            }
            bytes.resize(std::min(limit + 1, bytes.size() * 2));
        }
        const ssize_t count = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return fail(bytes, errno);
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    return true;
}

}  // namespace pellar
