#pragma once

// The text a payload carries at a path, read through the XML layer as the receiver of
// the payload reads it. Header-only: only tests that link the XML layer include it.
//
//   EXPECT_EQ(test::textAt(sent.payload, u"/AlertData/iconType"), u"warn");

#include <optional>
#include <string>

#include "xml/XMLParser.h"

namespace pellar::test {

// The text of the first node the query selects in the markup; nothing when the markup
// does not parse or the query selects nothing, so that a missing element never passes
// for an empty one.
inline std::optional<std::u16string> textAt(const std::u16string &markup, const std::u16string &query) {
    XMLParser parser;
    std::u16string text;
    if (!parser.initWithXMLString(markup) || !parser.stringValueForXQuery(query, text)) {
        return std::nullopt;
    }
    return text;
}

}  // namespace pellar::test
