// Reading a local file by UTF-16 path, and the last system error it leaves.

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#ifdef _WIN32
#include <windows.h>
#endif

#include <gtest/gtest.h>

#include "kit/TemporaryFolder.h"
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
    // Writes the bytes to a new file and returns its path. The counter keeps names apart within a
    // test ("1_file", then "2_file"). The stream is a temporary, closed at the end of its
    // statement, so the content is on disk before the path is returned; binary mode keeps line
    // ends as given.
    std::string write(const std::string &bytes, const std::string &name = "file") {
        const std::string path = temporary.file(std::to_string(++written) + "_" + name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    const kit::TemporaryFolder temporary{"local-file"};
    int written = 0;
};

TEST_F(LocalFileTest, ReadsTheWholeFileUpToTheLimit) {
    // The explicit length of 5 keeps the NUL inside the literal. A read that stopped at the NUL or
    // translated the line end would not give back these 100005 bytes.
    const std::string content = std::string("a\0b\r\n", 5) + std::string(100000, 'x');
    const std::string path = write(content);
    std::string bytes = "previous";
    EXPECT_TRUE(readLocalFile(kit::toUtf16(path), content.size(), bytes));
    EXPECT_EQ(bytes, content);
    // One byte below the size the read fails as a whole: the output is emptied, not cut to 100004
    // bytes. The limit itself is inclusive, as the empty file read with a limit of 0 shows.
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
    const std::u16string path = kit::toUtf16(temporary.path().string()) + u"\\\u00E9\u4E2D\U0001F600.txt";
    // wchar_t has 16 bits on Windows, so the UTF-16 units can be passed on as they are; the last
    // character of the name is a surrogate pair.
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
    // The length of 2 is needed to append the NUL and the x; taken as a C string, the literal
    // would be empty and the test would prove nothing.
    EXPECT_TRUE(readLocalFile(kit::toUtf16(path) + std::u16string(u"\0x", 2), 100, bytes));
    EXPECT_EQ(bytes, "content");
}

TEST_F(LocalFileTest, FailuresLeaveTheirSystemError) {
    struct Case {
        std::u16string path;
        int error;
    };
    const std::string missing = temporary.file("missing").string();
#ifdef _WIN32
    const Case cases[] = {Case{kit::toUtf16(missing), ERROR_FILE_NOT_FOUND}, Case{u"", ERROR_PATH_NOT_FOUND},
                          Case{kit::toUtf16(::testing::TempDir()), ERROR_ACCESS_DENIED},
                          Case{u"C:\\no-such-folder\\file", ERROR_PATH_NOT_FOUND}};
#else
    // Besides a missing file, the rows cover an empty path, a directory, a device and a path
    // ending in a lone surrogate, which has no UTF-8 form and so fails with EILSEQ.
    const Case cases[] = {Case{kit::toUtf16(missing), ENOENT}, Case{u"", ENOENT},
                          Case{kit::toUtf16(::testing::TempDir()), EISDIR}, Case{u"/dev/zero", EINVAL},
                          Case{std::u16string(u"/tmp/") + char16_t(0xD800), EILSEQ}};
#endif
    for (const Case &c : cases) {
        std::string bytes = "previous";
        // Cleared for each row so that an old code cannot pass for a new one: the first two POSIX
        // rows both expect ENOENT.
        errno = 0;
        // The output starts out filled, so the check for an empty text proves that a failed read
        // clears it.
        EXPECT_FALSE(readLocalFile(c.path, 1024, bytes)) << kit::toUtf8(c.path);
        EXPECT_EQ(lastSystemError(), c.error) << kit::toUtf8(c.path);
        EXPECT_EQ(bytes, "");
    }
}
}  // namespace
}  // namespace pellar::test
