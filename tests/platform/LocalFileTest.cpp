// Reading a local file by UTF-16 path, and the last system error it leaves.

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <unistd.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include "kit/Utf.h"
#include "platform/LastError.h"
#include "platform/LocalFile.h"

namespace pellar::test {
namespace {

// The system's codes for the failures that the tests provoke.
#ifdef _WIN32
constexpr int fileTooLarge = ERROR_FILE_TOO_LARGE;
#else
constexpr int fileTooLarge = EFBIG;
#endif

class LocalFileTest : public ::testing::Test {
protected:
    ~LocalFileTest() override {
        for (const std::string &path : created) {
            std::remove(path.c_str());
        }
    }

    std::string write(const std::string &bytes, const std::string &name = "file") {
        const std::string path = ::testing::TempDir() + "pellar_local_" + std::to_string(::getpid()) + "_" +
                                 std::to_string(created.size()) + "_" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        created.push_back(path);
        return path;
    }

    std::vector<std::string> created;
};

TEST_F(LocalFileTest, ReadsTheWholeFileUpToTheLimit) {
    const std::string content = std::string("a\0b\r\n", 5) + std::string(100000, 'x');
    const std::string path = write(content);
    std::string bytes = "previous";
    EXPECT_TRUE(readLocalFile(kit::toUtf16(path), content.size(), bytes));
    EXPECT_EQ(bytes, content);
    EXPECT_FALSE(readLocalFile(kit::toUtf16(path), content.size() - 1, bytes));
    EXPECT_EQ(lastSystemError(), fileTooLarge);
    EXPECT_EQ(bytes, "");
    EXPECT_TRUE(readLocalFile(kit::toUtf16(write("")), 0, bytes));
    EXPECT_EQ(bytes, "");
}

// A name beyond ASCII and beyond the basic plane: UTF-8 bytes on disk on POSIX, the
// UTF-16 units themselves on Windows.
TEST_F(LocalFileTest, NonAsciiPathsReachTheFile) {
#ifdef _WIN32
    const std::u16string path = kit::toUtf16(::testing::TempDir()) + u"pellar_local_" +
                                kit::toUtf16(std::to_string(::getpid())) + u"_\u00E9\u4E2D\U0001F600.txt";
    const auto *widePath = reinterpret_cast<const wchar_t *>(path.c_str());
    std::FILE *file = _wfopen(widePath, L"wb");
    ASSERT_NE(file, nullptr);
    std::fputs("content", file);
    std::fclose(file);
#else
    const std::u16string path = kit::toUtf16(write("content", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80.txt"));
#endif
    std::string bytes;
    EXPECT_TRUE(readLocalFile(path, 100, bytes));
    EXPECT_EQ(bytes, "content");
#ifdef _WIN32
    _wremove(widePath);
#endif
}

TEST_F(LocalFileTest, PathIsTakenUpToItsFirstNul) {
    const std::string path = write("content");
    std::string bytes;
    EXPECT_TRUE(readLocalFile(kit::toUtf16(path) + std::u16string(u"\0x", 2), 100, bytes));
    EXPECT_EQ(bytes, "content");
}

TEST_F(LocalFileTest, FailuresLeaveTheirSystemError) {
    struct Case {
        std::u16string path;
        int error;
    };
    const std::string missing = ::testing::TempDir() + "pellar_local_missing_" + std::to_string(::getpid());
#ifdef _WIN32
    const Case cases[] = {Case{kit::toUtf16(missing), ERROR_FILE_NOT_FOUND}, Case{u"", ERROR_PATH_NOT_FOUND},
                          Case{kit::toUtf16(::testing::TempDir()), ERROR_ACCESS_DENIED},
                          Case{u"C:\\no-such-folder\\file", ERROR_PATH_NOT_FOUND}};
#else
    const Case cases[] = {Case{kit::toUtf16(missing), ENOENT}, Case{u"", ENOENT},
                          Case{kit::toUtf16(::testing::TempDir()), EISDIR}, Case{u"/dev/zero", EINVAL},
                          Case{std::u16string(u"/tmp/") + char16_t(0xD800), EILSEQ}};
#endif
    for (const Case &c : cases) {
        std::string bytes = "previous";
        errno = 0;
        EXPECT_FALSE(readLocalFile(c.path, 1024, bytes)) << kit::toUtf8(c.path);
        EXPECT_EQ(lastSystemError(), c.error) << kit::toUtf8(c.path);
        EXPECT_EQ(bytes, "");
    }
}

#ifdef _WIN32
TEST_F(LocalFileTest, PipeIsRefusedWithoutBlocking) {
    const std::wstring name = L"\\\\.\\pipe\\pellar_local_" + std::to_wstring(::getpid());
    const HANDLE pipe = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    const auto start = std::chrono::steady_clock::now();
    std::string bytes;
    EXPECT_FALSE(readLocalFile(std::u16string(name.begin(), name.end()), 1024, bytes));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    CloseHandle(pipe);
}
#else
TEST_F(LocalFileTest, PipeIsRefusedWithoutBlocking) {
    const std::string path = ::testing::TempDir() + "pellar_local_fifo_" + std::to_string(::getpid());
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    created.push_back(path);
    const auto start = std::chrono::steady_clock::now();
    std::string bytes;
    EXPECT_FALSE(readLocalFile(kit::toUtf16(path), 1024, bytes));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(LocalFileTest, FileThatClaimsNoSizeIsReadToItsEnd) {
    // Files of /proc report a size of 0 and still have content.
    std::string bytes;
    ASSERT_TRUE(readLocalFile(u"/proc/self/status", 1 << 20, bytes));
    EXPECT_NE(bytes.find("Name:"), std::string::npos);
    EXPECT_FALSE(readLocalFile(u"/proc/self/status", 10, bytes));
    EXPECT_EQ(lastSystemError(), EFBIG);
}
#endif

}  // namespace
}  // namespace pellar::test
