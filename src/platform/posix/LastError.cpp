/*
 * Reads and resets errno, of which each thread has its own.
 */
#include "platform/LastError.h"

#include <cerrno>

namespace pellar {

int lastSystemError() { return errno; }

void clearSystemError() { errno = 0; }

}  // namespace pellar
