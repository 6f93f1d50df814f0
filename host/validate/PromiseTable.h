#pragma once

// The promises the public header and the message reference make to a host, as the
// reference's table "What a host can rely on" lists them: each a sentence, where it is
// made, and the check that tries it (a name, or "prefix.*" for a family of checks).
// Every promise must name a check and every check be named by a promise.

#include <string>
#include <vector>

#include "validate/Check.h"

namespace pellar::validate {

struct Promise {
    std::string text;
    std::string where;
    std::string check;

    bool names(const std::string &checkName) const;
};

class PromiseTable {
public:
    // The table's rows from the reference's Markdown; none when it has no such table.
    static std::vector<Promise> fromDocument(const std::string &markdown);

    // The promises that name no check of the table, and the checks no promise names.
    static std::vector<const Promise *> unchecked(const std::vector<Promise> &promises,
                                                  const std::vector<Check> &checks);
    static std::vector<const Check *> unpromised(const std::vector<Promise> &promises,
                                                 const std::vector<Check> &checks);
};

}  // namespace pellar::validate
