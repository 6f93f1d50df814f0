#include "kit/OptionTable.h"

#include <algorithm>

namespace pellar::kit {

namespace {

constexpr std::size_t helpColumn = 28;

// The help's later lines start in the help column.
std::string indented(const std::string &help) {
    std::string out;
    for (const char c : help) {
        out += c;
        if (c == '\n') {
            out += std::string(helpColumn, ' ');
        }
    }
    return out;
}

}  // namespace

OptionTable::OptionTable(std::vector<Option> rows, std::function<std::string(const std::string &)> takeOperand)
    : options(std::move(rows)), operand(std::move(takeOperand)) {}

const Option *OptionTable::find(const std::string &name) const {
    const auto found = std::find_if(options.begin(), options.end(), [&name](const Option &option) {
        return name == option.longName || (option.shortName != nullptr && name == option.shortName);
    });
    return found == options.end() ? nullptr : &*found;
}

std::string OptionTable::parse(const std::vector<std::string> &arguments) const {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (argument.size() < 2 || argument[0] != '-') {
            if (std::string wrong = operand(argument); !wrong.empty()) {
                return wrong;
            }
            continue;
        }
        // "--name=value" and "--name value" both work.
        const auto equals = argument.rfind("--", 0) == 0 ? argument.find('=') : std::string::npos;
        const std::string name = argument.substr(0, equals);
        const Option *option = find(name);
        if (option == nullptr) {
            return "unknown option " + argument;
        }
        std::string value;
        if (option->value == nullptr && equals != std::string::npos) {
            return "option " + name + " takes no value";
        }
        if (option->value != nullptr && equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (option->value != nullptr) {
            if (i + 1 >= arguments.size()) {
                return "option " + name + " needs a value (" + option->value + ")";
            }
            value = arguments[++i];
        }
        if (std::string wrong = option->apply(value); !wrong.empty()) {
            return wrong;
        }
    }
    return {};
}

std::string OptionTable::help() const {
    std::string out;
    for (const Option &option : options) {
        if (option.help.empty()) {
            continue;
        }
        std::string names = option.shortName != nullptr ? std::string("  ") + option.shortName + ", " : "      ";
        names += option.longName;
        if (option.value != nullptr) {
            names += std::string(" ") + option.value;
        }
        names.resize(std::max(names.size() + 2, helpColumn), ' ');
        out += names + indented(option.help) + "\n";
    }
    return out;
}

}  // namespace pellar::kit
