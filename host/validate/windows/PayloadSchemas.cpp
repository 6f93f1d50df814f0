#include "validate/PayloadSchemas.h"

#include <array>
#include <cstdio>

namespace pellar::validate {

// This build has no XML Schema validator: the schema check reports itself skipped, and
// well-formedness is told by the characters alone.
struct PayloadSchemas::Compiled {
    std::string error;
};

PayloadSchemas::PayloadSchemas() : compiled(std::make_unique<Compiled>()) {}

PayloadSchemas::~PayloadSchemas() = default;

bool PayloadSchemas::available() { return false; }

const std::string &PayloadSchemas::error() const { return compiled->error; }

std::string PayloadSchemas::check(Kind, const std::u16string &, const std::u16string &) const { return {}; }

// Without a parser, the part of well-formedness that a careless writer breaks: a
// character that XML 1.0 cannot carry, raw or as a lone surrogate.
std::string PayloadSchemas::wellFormed(const std::u16string &payload) {
    for (std::size_t at = 0; at < payload.size(); ++at) {
        const char16_t c = payload[at];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        const bool low = c >= 0xDC00 && c <= 0xDFFF;
        if (high && at + 1 < payload.size() && payload[at + 1] >= 0xDC00 && payload[at + 1] <= 0xDFFF) {
            ++at;
            continue;
        }
        if ((c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0D) || high || low || c == 0xFFFE || c == 0xFFFF) {
            std::array<char, 8> code{};
            std::snprintf(code.data(), code.size(), "%04X", static_cast<unsigned>(c));
            return std::string("not well-formed XML: it holds U+") + code.data() + ", which XML cannot carry";
        }
    }
    return {};
}

const char *PayloadSchemas::folderOf(Kind kind) {
    return kind == Kind::sent ? "sent" : kind == Kind::read ? "read" : "answers";
}

}  // namespace pellar::validate
