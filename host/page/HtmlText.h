// Texts put into the host's HTML pages: escaped for markup, and payloads laid out one
// element a line so that a person can read them.
#pragma once

#include <string>
#include <string_view>

namespace pellar::host {

class HtmlText {
public:
    // The UTF-8 text with &, <, >, " and ' written as references.
    static std::string escape(std::string_view text);
    // A payload with one element a line, indented by depth; an element that holds only
    // text stays on one line. A text that is no markup comes back as it is.
    static std::string prettyXml(std::string_view payload);
};

}  // namespace pellar::host
