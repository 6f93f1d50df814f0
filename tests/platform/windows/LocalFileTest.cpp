// What the Windows form of the local file read refuses: a named pipe, at once.

#include <chrono>
#include <string>
#include <unistd.h>
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/LocalFile.h"

namespace pellar::test {
namespace {

TEST(WindowsLocalFileTest, PipeIsRefusedWithoutBlocking) {
    const std::wstring name = L"\\\\.\\pipe\\pellar_local_" + std::to_wstring(::getpid());
    const HANDLE pipe = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    const auto start = std::chrono::steady_clock::now();
    std::string bytes;
    EXPECT_FALSE(readLocalFile(std::u16string(name.begin(), name.end()), 1024, bytes));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    CloseHandle(pipe);
}

}  // namespace
}  // namespace pellar::test
