#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pellar::bench {

// The shapes a hostile peer can give a payload of a chosen size: every way XML lets a
// text grow, one at a time. Each shape is one element (ShowView's payload) holding the
// shape's unit repeated, or grown, until the text is as long as asked.
struct PayloadShape {
    const char *name;
    // The payload of about that many characters (ASCII: as many UTF-8 bytes).
    std::u16string (*payload)(std::size_t characters);
};

// The shapes in the order the benchmarks run them; "text" first: every other shape's
// cost is compared with the cost of plain text of the same size.
const std::vector<PayloadShape> &payloadShapes();

}  // namespace pellar::bench
