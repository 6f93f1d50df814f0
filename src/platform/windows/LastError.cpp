#include "platform/LastError.h"

#include <windows.h>

namespace pellar {

// The code is a DWORD; the log lines print it with %d, as the Windows binding does.
int lastSystemError() { return static_cast<int>(GetLastError()); }

}  // namespace pellar
