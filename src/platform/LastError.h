#pragma once

namespace pellar {

// The calling thread's last system error code, as it stands at the moment of the call:
// errno on POSIX, GetLastError() on Windows. The XML layer prints it in its log lines.
int lastSystemError();

// Sets the calling thread's last system error code to none (0), before an operation
// whose failure is reported with it: the code a line then prints is one that operation
// set, never one left from an earlier failure (an allocation that failed, say).
void clearSystemError();

}  // namespace pellar
