#include <gtest/gtest.h>

#include "session/SessionArguments.h"

namespace pellar::host {
namespace {

TEST(SessionArguments, SplitsAtBlanksWithQuotedPartsAnywhere) {
    struct Case {
        const char *line;
        std::vector<std::string> arguments;
    } cases[] = {
        {"a b\tc", {"a", "b", "c"}},
        {"  \"Meet Zorvex Pellar\"  x ", {"Meet Zorvex Pellar", "x"}},
        {"NAME=\"a b\" K=", {"NAME=a b", "K="}},
        {"\"\" \"\"", {"", ""}},
        {"\"say \\\"hi\\\" \\\\ \\x\"", {"say \"hi\" \\ \\x"}},
        {"C:\\dir\\ \"a\"b", {"C:\\dir\\", "ab"}},
        {"", {}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(SessionArguments::split(c.line), c.arguments) << c.line;
    }
    EXPECT_THROW(SessionArguments::split("\"open"), SessionArguments::Mistake);
}

TEST(SessionArguments, AClosingTextIsAsWrittenUnlessItOpensWithAQuote) {
    EXPECT_EQ(SessionArguments::text("<a id=\"x\"/>  <b/>"), "<a id=\"x\"/>  <b/>");
    EXPECT_EQ(SessionArguments::text("\"Berge im Schnee\""), "Berge im Schnee");
    EXPECT_EQ(SessionArguments::text("\" padded \""), " padded ");
    EXPECT_THROW(SessionArguments::text("\"a\" b"), SessionArguments::Mistake);
    auto [first, rest] = SessionArguments::first("\"Odd Name\"   the rest  ");
    EXPECT_EQ(first, "Odd Name");
    EXPECT_EQ(rest, "the rest  ");
}

TEST(SessionArguments, WrittenArgumentsReadBackUnchanged) {
    for (const char *argument : {"plain", "", "two words", "a \"quote\"", "back\\slash", "end\\", "\t", "x=\"y z\"",
                                 "<msgTypes>\t<msgType>a</msgType></msgTypes>"}) {
        auto read = SessionArguments::split(SessionArguments::quoted(argument));
        ASSERT_EQ(read.size(), 1u) << argument;
        EXPECT_EQ(read[0], argument);
    }
    EXPECT_EQ(SessionArguments::quoted("plain"), "plain");
    EXPECT_EQ(SessionArguments::quoted("C:\\x"), "C:\\x");
}

}  // namespace
}  // namespace pellar::host
