// The frame of every page the host writes: one self-contained HTML file, its styles
// inline, no script, nothing fetched, readable when printed.
#pragma once

#include <ostream>
#include <string>

namespace pellar::host {

class PageDocument {
public:
    // The document up to the start of its body; title is plain text.
    static void begin(std::ostream &out, const std::string &title);
    static void end(std::ostream &out);
};

}  // namespace pellar::host
