#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "clients/ContainerClient.h"

namespace pellar {
namespace {

struct JumpCodeCase {
    const char16_t *answer;
    std::int32_t code;
};

class ReadJumpCode : public ::testing::TestWithParam<JumpCodeCase> {};

TEST_P(ReadJumpCode, ReadsTheAnswerAsTheCLibraryDoesInBase10) {
    EXPECT_EQ(readJumpCode(GetParam().answer), GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ReadJumpCode,
    ::testing::Values(JumpCodeCase{u"190", 190}, JumpCodeCase{u"  66", 66}, JumpCodeCase{u"68x", 68},
                      JumpCodeCase{u"-1", -1}, JumpCodeCase{u"+191", 191}, JumpCodeCase{u"abc", 0},
                      JumpCodeCase{u"", 0}, JumpCodeCase{u"   ", 0}, JumpCodeCase{u"-", 0}, JumpCodeCase{u"+-5", 0},
                      JumpCodeCase{u"- 5", 0},
                      // every blank of the C locale, not just the space
                      JumpCodeCase{u"\t\n\v\f\r 68", 68},
                      // not a blank of the C locale: no digits follow the start
                      JumpCodeCase{u"\u00a066", 0},
                      // base 10 only: no hexadecimal prefix, no octal reading of a leading 0
                      JumpCodeCase{u"0x42", 0}, JumpCodeCase{u"0066", 66},
                      // digits of other scripts are not decimal digits here
                      JumpCodeCase{u"\uff16\uff16", 0},
                      // 64 bits first, then the low 32 bits
                      JumpCodeCase{u"4294967296", 0}, JumpCodeCase{u"4294967362", 66},
                      JumpCodeCase{u"2147483648", INT32_MIN}, JumpCodeCase{u"-4294967230", 66},
                      JumpCodeCase{u"9223372036854775807", -1}, JumpCodeCase{u"-9223372036854775808", 0},
                      // beyond 64 bits the value saturates before it is cut to 32 bits
                      JumpCodeCase{u"9223372036854775808", -1}, JumpCodeCase{u"99999999999999999999999", -1},
                      JumpCodeCase{u"-9223372036854775809", 0}, JumpCodeCase{u"-99999999999999999999999", 0}));

}  // namespace
}  // namespace pellar
