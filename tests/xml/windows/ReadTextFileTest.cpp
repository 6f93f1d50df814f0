// The Windows form of reading a text file refuses a named pipe at once.

#include <chrono>
#include <string>
#include <windows.h>

#include <gtest/gtest.h>

#include "xml/TextFileBytes.h"

namespace pellar::test {
namespace {

TEST(ReadTextFileFailureTest, PipeIsRefusedWithoutWaitingForAWriter) {
    const std::wstring name = L"\\\\.\\pipe\\pellar_xml_" + std::to_wstring(GetCurrentProcessId());
    const HANDLE pipe = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 0, 0, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    const auto start = std::chrono::steady_clock::now();
    std::u16string text;
    EXPECT_FALSE(readTextFile(std::u16string(name.begin(), name.end()), text));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    CloseHandle(pipe);
}

}  // namespace
}  // namespace pellar::test
