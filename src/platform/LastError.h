#pragma once

namespace pellar {

// The calling thread's last system error code, as it stands at the moment of the call:
// errno on POSIX, GetLastError() on Windows. The XML layer prints it in its log lines.
int lastSystemError();

}  // namespace pellar
