// Lookup and listing for a table of rows that each carry a `name`: the report formats,
// the trace formats. One row per choice an option offers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace pellar::kit {

// The row of that name, or null.
template <typename Row>
const Row *findNamed(const std::vector<Row> &rows, std::string_view name) {
    for (const Row &row : rows) {
        if (name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

// "text, jsonl or junit": the rows' names, for messages and usage texts.
template <typename Row>
std::string namesOf(const std::vector<Row> &rows) {
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out += i == 0 ? "" : (i + 1 == rows.size() ? " or " : ", ");
        out += rows[i].name;
    }
    return out;
}

}  // namespace pellar::kit
