#include "boundary/FreeString.h"

#include <cstdlib>

namespace pellar {

const char16_t *const invalidArgumentsAnswer = u"InvalidArguments";
const char16_t *const emptyAnswer = u"";

bool freeString(const char16_t *text) {
    // The host hands back exactly the pointer that processMessage returned; casting the
    // constness away is how a malloc'd buffer that travelled as const is released.
    std::free(const_cast<char16_t *>(text));  // NOLINT(cppcoreguidelines-pro-type-const-cast)
    return true;
}

}  // namespace pellar
