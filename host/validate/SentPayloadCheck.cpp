#include "validate/SentPayloadCheck.h"

#include "validate/PayloadSchemas.h"

namespace pellar::validate {

std::string SentPayloadCheck::problemOf(const std::u16string &messageName, const std::u16string &payload) {
    // Compiled once, at the first payload of the first strict session.
    static const PayloadSchemas schemas;
    if (!PayloadSchemas::available()) {
        return {};
    }
    if (!schemas.error().empty()) {
        return "a schema does not compile: " + schemas.error();
    }
    return schemas.check(PayloadSchemas::Kind::sent, messageName, payload);
}

}  // namespace pellar::validate
