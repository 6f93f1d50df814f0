#pragma once

// The documents compiled into the validator (EmbedDocuments.cmake writes their source):
// "messages.md" and every "schemas/..." file, named by their path under docs/.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pellar::validate {

struct EmbeddedDocument {
    const char *name;
    const unsigned char *bytes;
    std::size_t size;

    std::string text() const { return std::string(reinterpret_cast<const char *>(bytes), size); }
};

const std::vector<EmbeddedDocument> &embeddedDocuments();

}  // namespace pellar::validate
