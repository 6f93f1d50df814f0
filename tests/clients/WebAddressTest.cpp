#include <string>

#include <gtest/gtest.h>

#include "clients/WebAddress.h"
#include "kit/Utf.h"

namespace pellar {
namespace {

std::u16string queryValue(std::u16string_view value) {
    std::u16string address = u"https://a.test/?k=";
    appendQueryValue(address, value);
    return address.substr(18);
}

TEST(AppendQueryValueTest, OnlyWhatWouldChangeTheAddressIsEncoded) {
    const struct {
        std::u16string value;
        std::u16string written;
    } rows[] = {
        {u"a&b c#d", u"a%26b%20c%23d"},
        {u"\"<tag>\"", u"%22%3Ctag%3E%22"},
        // Already percent-encoded text goes in byte for byte, '%' included.
        {u"red%20cats", u"red%20cats"},
        {u"100%", u"100%"},
        // Every other ASCII character stays, those a query value may hold raw.
        {u"a+b=c?d/e:f;g,h'i(j)k*l!m~n_o-p.q@r$s[t]u{v}w|x\\y^z`",
         u"a+b=c?d/e:f;g,h'i(j)k*l!m~n_o-p.q@r$s[t]u{v}w|x\\y^z`"},
        {std::u16string(u"\0\t\r\n\x1F\x7F", 6), u"%00%09%0D%0A%1F%7F"},
        // Outside ASCII: the character's UTF-8 bytes, upper-case hex.
        {u"\u00E9", u"%C3%A9"},
        {u"\u0085\u00A0", u"%C2%85%C2%A0"},
        {u"\u20AC", u"%E2%82%AC"},
        {u"\U0001F600", u"%F0%9F%98%80"},
        // A surrogate out of its pair stands for U+FFFD.
        {std::u16string(1, char16_t(0xD800)) + u"x", u"%EF%BF%BDx"},
        {u"x" + std::u16string(1, char16_t(0xDC00)), u"x%EF%BF%BD"},
        {u"", u""},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(queryValue(row.value), row.written) << kit::toUtf8(row.value);
    }
}

TEST(AppendQueryValueTest, KeepsWhatTheAddressAlreadyHolds) {
    std::u16string address = u"https://a.test/s?x=1&y=<2>";
    appendQueryValue(address, u"&z");
    EXPECT_EQ(address, u"https://a.test/s?x=1&y=<2>%26z");
}

TEST(JudgeBaseAddressTest, OnlyHttpsAndHttpWithoutControlCharactersAreOpened) {
    const struct {
        std::u16string base;
        BaseVerdict verdict;
        std::u16string scheme;
    } rows[] = {
        {u"https://a.test/s", BaseVerdict::Usable, u"https"},
        {u"http://a.test/s", BaseVerdict::Usable, u"http"},
        {u"HTTPS://a.test/s", BaseVerdict::Usable, u"HTTPS"},
        {u"hTtP:x", BaseVerdict::Usable, u"hTtP"},
        // Whatever the base holds after its scheme is the configurer's choice.
        {u"https://a.test/s?a=1&b=<2>#f", BaseVerdict::Usable, u"https"},
        {u"javascript:alert(1)//", BaseVerdict::OtherScheme, u"javascript"},
        {u"JavaScript:alert(1)", BaseVerdict::OtherScheme, u"JavaScript"},
        {u"file:///etc/passwd", BaseVerdict::OtherScheme, u"file"},
        {u"data:text/html,x", BaseVerdict::OtherScheme, u"data"},
        {u"https+x://a.test", BaseVerdict::OtherScheme, u"https+x"},
        {u"httpsx://a.test", BaseVerdict::OtherScheme, u"httpsx"},
        // No scheme at all: a relative text, a scheme that does not start with a
        // letter, a blank before the colon, a wide letter.
        {u"T", BaseVerdict::OtherScheme, u""},
        {u"//a.test/s", BaseVerdict::OtherScheme, u""},
        {u" https://a.test", BaseVerdict::OtherScheme, u""},
        {u"1http://a.test", BaseVerdict::OtherScheme, u""},
        {u"https ://a.test", BaseVerdict::OtherScheme, u""},
        {u"\uFF48ttps://a.test", BaseVerdict::OtherScheme, u""},
        {u"https://a.test/\r\nX: y", BaseVerdict::ControlCharacter, u"https"},
        {u"https://a.test/\t", BaseVerdict::ControlCharacter, u"https"},
        {u"http://a.test/\x7F", BaseVerdict::ControlCharacter, u"http"},
        {u"http://a.test/\u0085", BaseVerdict::ControlCharacter, u"http"},
        {std::u16string(u"https://a.test/\0", 16), BaseVerdict::ControlCharacter, u"https"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(judgeBaseAddress(row.base), row.verdict) << kit::toUtf8(row.base);
        EXPECT_EQ(schemeOf(row.base), row.scheme) << kit::toUtf8(row.base);
    }
}

}  // namespace
}  // namespace pellar
