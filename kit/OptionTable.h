#pragma once

// A command line read from a table of options, one row each: its names, the value it
// takes, its help, and what it does with the value. The host's command line and
// validate's are each such a table, so both take "--name value" and "--name=value",
// and an option is one row. The usage text is written from the same table.

#include <functional>
#include <string>
#include <vector>

namespace pellar::kit {

struct Option {
    const char *shortName;  // "-o", or nullptr
    const char *longName;   // "--output"
    const char *value;      // what it takes ("FILE"), or nullptr for a switch
    std::string help;       // its usage text; empty for a hidden option
    // Takes the value (empty for a switch); returns what is wrong with it, or nothing.
    std::function<std::string(const std::string &value)> apply;
};

class OptionTable {
public:
    // takeOperand: takes an argument that is no option ("-" alone is one); returns what is
    // wrong with it, or nothing.
    OptionTable(std::vector<Option> rows, std::function<std::string(const std::string &)> takeOperand);

    // What is wrong with the arguments, or nothing when every one was taken.
    std::string parse(const std::vector<std::string> &arguments) const;
    // The options' lines of the usage text, their names in a column of their own.
    std::string help() const;

private:
    const Option *find(const std::string &name) const;

    std::vector<Option> options;
    std::function<std::string(const std::string &)> operand;
};

}  // namespace pellar::kit
