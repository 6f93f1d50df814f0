#pragma once

// Every check of the validator, in the order they run: the boundary's, one per example
// exchange of the reference, the schemas', then the hostile and repeated runs.

#include <vector>

#include "kit/document/MessageDocument.h"
#include "validate/Check.h"

namespace pellar::validate {

class CheckTable {
public:
    static std::vector<Check> all(const document::MessageDocument &document);
};

}  // namespace pellar::validate
