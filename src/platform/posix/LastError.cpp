#include "platform/LastError.h"

#include <cerrno>

namespace pellar {

int lastSystemError() { return errno; }

}  // namespace pellar
