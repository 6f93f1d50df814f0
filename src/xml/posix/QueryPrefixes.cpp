/*
 * Reads a query once from left to right, skipping string literals and axis separators, and checks
 * the name in front of each remaining colon.
 */
#include "xml/posix/QueryPrefixes.h"

namespace pellar::xmlservice {

namespace {

bool isNameCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    // Bytes from 0x80 up belong to multi-byte UTF-8 characters and count as name characters.
    return byte >= 0x80 || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || byte == '.' || byte == '-' || byte == '_';
}

}  // namespace

bool usesOnlyBoundPrefixes(std::string_view query) {
    for (std::size_t position = 0; position < query.size(); ++position) {
        const char c = query[position];
        if (c == '"' || c == '\'') {
            const std::size_t close = query.find(c, position + 1);
            if (close == std::string_view::npos) {
                return true;  // an unterminated literal: the compiler rejects the query
            }
            position = close;
            continue;
        }
        if (c != ':') {
            continue;
        }
        if (position + 1 < query.size() && query[position + 1] == ':') {
            ++position;  // an axis separator
            continue;
        }
        std::size_t start = position;
        while (start > 0 && isNameCharacter(query[start - 1])) {
            --start;
        }
        // In "xml:lang" the walk back yields "xml", which passes; "myxml:a" yields "myxml" and is
        // refused, as is a colon with no name directly before it.
        if (query.substr(start, position - start) != "xml") {
            return false;
        }
    }
    return true;
}

}  // namespace pellar::xmlservice
