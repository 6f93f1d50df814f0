/*
 * Reads the promises from the table under one heading of a Markdown text and matches them with the
 * checks in both directions. fromDocument yields the promises; unchecked finds those that name no
 * check, and unpromised the checks that no promise names, both through Promise::names. The two
 * searches return pointers into the vectors passed in, so these must outlive the result and stay
 * unchanged while it is used.
 */
#include "validate/PromiseTable.h"

#include <algorithm>
#include <sstream>

namespace pellar::validate {

namespace {

constexpr const char *heading = "## What a host can rely on";

std::string trimmed(const std::string &text) {
    // Only spaces are removed; a text of nothing but spaces becomes empty.
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// "| a | b | c |" as its three cells; fewer when the line is no such row.
std::vector<std::string> cellsOf(const std::string &line) {
    std::vector<std::string> cells;
    // The length test keeps a lone "|" from counting as both the opening and the closing bar.
    if (line.size() < 2 || line.front() != '|' || line.back() != '|') {
        return cells;
    }
    std::size_t start = 1;
    // Splits only at a bar with a space on each side, so "a|b" stays within one cell. For "| a | b
    // |" the first bar is found at 3, giving "a"; the search goes on from 6, and the remainder
    // before the closing bar gives "b".
    for (auto bar = line.find(" | ", start); bar != std::string::npos; bar = line.find(" | ", start)) {
        cells.push_back(trimmed(line.substr(start, bar - start)));
        start = bar + 3;
    }
    cells.push_back(trimmed(line.substr(start, line.size() - 1 - start)));
    return cells;
}

std::string unquoted(const std::string &cell) {
    return cell.size() >= 2 && cell.front() == '`' && cell.back() == '`' ? cell.substr(1, cell.size() - 2) : cell;
}

}  // namespace

bool Promise::names(const std::string &checkName) const {
    // A name ending in ".*" stands for a group: the star is dropped and the dot kept, so
    // "contract.*" matches "contract.out-of-memory" but not "contract".
    if (check.size() > 2 && check.compare(check.size() - 2, 2, ".*") == 0) {
        return checkName.compare(0, check.size() - 1, check, 0, check.size() - 1) == 0;
    }
    return checkName == check;
}

std::vector<Promise> PromiseTable::fromDocument(const std::string &markdown) {
    std::vector<Promise> promises;
    std::istringstream lines(markdown);
    std::string line;
    bool inSection = false;
    while (std::getline(lines, line)) {
        // Lines ending in CR LF keep the CR after getline, and it would hide both the heading and
        // a row's closing bar.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Any other second-level heading ends the section, while a "### " heading does not match
        // and leaves it open.
        if (line.rfind("## ", 0) == 0) {
            inSection = line == heading;
            continue;
        }
        const std::vector<std::string> cells = inSection ? cellsOf(line) : std::vector<std::string>{};
        // Leaves out the column titles, the dashed line below them and rows without exactly three
        // cells.
        if (cells.size() == 3 && cells[0] != "Promise" && cells[0].rfind("---", 0) != 0) {
            promises.push_back({cells[0], cells[1], unquoted(cells[2])});
        }
    }
    return promises;
}

std::vector<const Promise *> PromiseTable::unchecked(const std::vector<Promise> &promises,
                                                     const std::vector<Check> &checks) {
    std::vector<const Promise *> found;
    for (const Promise &promise : promises) {
        if (std::none_of(checks.begin(), checks.end(), [&](const Check &check) { return promise.names(check.name); })) {
            found.push_back(&promise);
        }
    }
    return found;
}

std::vector<const Check *> PromiseTable::unpromised(const std::vector<Promise> &promises,
                                                    const std::vector<Check> &checks) {
    std::vector<const Check *> found;
    for (const Check &check : checks) {
        if (std::none_of(promises.begin(), promises.end(),
                         [&](const Promise &promise) { return promise.names(check.name); })) {
            found.push_back(&check);
        }
    }
    return found;
}

}  // namespace pellar::validate
