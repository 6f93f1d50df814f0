// What the POSIX form of the local file read does with files that are not plain: a FIFO
// is refused at once, a file of /proc that claims no size is read to its end.

#include <cerrno>
#include <chrono>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "kit/TemporaryFolder.h"
#include "kit/Utf.h"
#include "platform/LastError.h"
#include "platform/LocalFile.h"

namespace pellar::test {
namespace {

TEST(PosixLocalFileTest, PipeIsRefusedWithoutBlocking) {
    const kit::TemporaryFolder temporary("local-file");
    const std::string path = temporary.file("fifo").string();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    std::string bytes;
    EXPECT_FALSE(readLocalFile(kit::toUtf16(path), 1024, bytes));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST(PosixLocalFileTest, FileThatClaimsNoSizeIsReadToItsEnd) {
    // Files of /proc report a size of 0 and still have content.
    std::string bytes;
    ASSERT_TRUE(readLocalFile(u"/proc/self/status", 1 << 20, bytes));
    EXPECT_NE(bytes.find("Name:"), std::string::npos);
    EXPECT_FALSE(readLocalFile(u"/proc/self/status", 10, bytes));
    EXPECT_EQ(lastSystemError(), EFBIG);
}

}  // namespace
}  // namespace pellar::test
