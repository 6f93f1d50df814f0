// The POSIX form of reading a text file refuses a FIFO at once.

#include <chrono>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "XmlTestSupport.h"
#include "kit/Utf.h"
#include "xml/TextFileBytes.h"

namespace pellar::test {
namespace {

TEST(ReadTextFileFailureTest, PipeIsRefusedWithoutWaitingForAWriter) {
    const std::string path = missingPath();
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const auto start = std::chrono::steady_clock::now();
    std::u16string text;
    EXPECT_FALSE(readTextFile(kit::toUtf16(path), text));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ::unlink(path.c_str());
}

}  // namespace
}  // namespace pellar::test
