#include "PayloadSchemas.h"

namespace pellar::validate {

// This build has no XML Schema validator: the schema check reports itself skipped.
struct PayloadSchemas::Compiled {
    std::string error;
};

PayloadSchemas::PayloadSchemas() : compiled(std::make_unique<Compiled>()) {}

PayloadSchemas::~PayloadSchemas() = default;

bool PayloadSchemas::available() const { return false; }

const std::string &PayloadSchemas::error() const { return compiled->error; }

std::string PayloadSchemas::check(Kind, const std::u16string &, const std::u16string &) const { return {}; }

std::string PayloadSchemas::wellFormed(const std::u16string &) const { return {}; }

const char *PayloadSchemas::folderOf(Kind kind) {
    return kind == Kind::sent ? "sent" : kind == Kind::read ? "read" : "answers";
}

}  // namespace pellar::validate
