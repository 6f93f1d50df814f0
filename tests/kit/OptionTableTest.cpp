// A command line read from a table of options: the forms an option's value may take,
// operands, and the mistakes a user makes, each told by name.

#include <gtest/gtest.h>

#include "kit/OptionTable.h"

namespace {

using pellar::kit::Option;
using pellar::kit::OptionTable;

// The handlers in parse() write here through a captured reference, so an object of this type must
// outlive the call that fills it.
struct Parsed {
    std::string output;
    bool quiet = false;
    std::vector<std::string> operands;
};

// Builds a new table on each call, because its handlers capture this parsed by reference. A
// handler accepts a value by returning an empty string; any other text comes back from
// table.parse() as the error, which is how "--hidden x" ends as "refused x".
std::string parse(const std::vector<std::string> &arguments, Parsed &parsed) {
    const OptionTable table(
        {
            {"-o", "--output", "FILE", "where it goes",
             [&parsed](const std::string &value) {
                 parsed.output = value;
                 return std::string();
             }},
            {"-q", "--quiet", nullptr, "say less",
             [&parsed](const std::string &) {
                 parsed.quiet = true;
                 return std::string();
             }},
            {nullptr, "--hidden", "X", "", [](const std::string &value) { return "refused " + value; }},
        },
        [&parsed](const std::string &operand) {
            parsed.operands.push_back(operand);
            return std::string();
        });
    return table.parse(arguments);
}

TEST(OptionTableTest, ValuesOperandsAndMistakes) {
    // A long option's value starts after the first equals sign, so "--output=a=b.txt" gives
    // "a=b.txt". An equals sign with nothing behind it is an empty value and not a missing one,
    // and a lone "-" is an operand.
    const struct {
        std::vector<std::string> arguments;
        std::string error;
        std::string output;
        bool quiet;
        std::vector<std::string> operands;
    } cases[] = {
        {{"--output", "a.txt"}, "", "a.txt", false, {}},
        {{"--output=a=b.txt"}, "", "a=b.txt", false, {}},
        {{"-o", "a.txt", "-q", "file", "-"}, "", "a.txt", true, {"file", "-"}},
        {{"--output="}, "", "", false, {}},
        {{"--output"}, "option --output needs a value (FILE)", "", false, {}},
        {{"--quiet=yes"}, "option --quiet takes no value", "", false, {}},
        {{"--loud"}, "unknown option --loud", "", false, {}},
        {{"--hidden", "x"}, "refused x", "", false, {}},
    };
    for (const auto &c : cases) {
        Parsed parsed;
        // The first argument labels a failure, so each row needs at least one.
        EXPECT_EQ(parse(c.arguments, parsed), c.error) << c.arguments.front();
        // In a row that expects an error the remaining columns are only fillers and are not
        // compared.
        if (c.error.empty()) {
            EXPECT_EQ(parsed.output, c.output) << c.arguments.front();
            EXPECT_EQ(parsed.quiet, c.quiet) << c.arguments.front();
            EXPECT_EQ(parsed.operands, c.operands) << c.arguments.front();
        }
    }
}

TEST(OptionTableTest, HelpAlignsEveryShownOptionAndLeavesHiddenOnesOut) {
    // The line break inside the description checks that its second line is indented to the column
    // where the first one starts, here after 28 characters.
    const OptionTable table(
        {
            {"-o", "--output", "FILE", "where it goes\nand more", [](const std::string &) { return std::string(); }},
            {nullptr, "--hidden", nullptr, "", [](const std::string &) { return std::string(); }},
        },
        [](const std::string &) { return std::string(); });
    EXPECT_EQ(table.help(),
              "  -o, --output FILE         where it goes\n"
              "                            and more\n");
}

}  // namespace
