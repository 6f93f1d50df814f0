// The COM XML document service allocates with the system's own heaps, which a program
// cannot replace: only the applet's own allocations (operator new, malloc, calloc) are
// numbered here. The service's own failures still reach the applet as E_OUTOFMEMORY,
// which the XML layer raises as std::bad_alloc, but the sweep cannot make them happen.

#include <cerrno>
#include <windows.h>

#include "AllocationHooks.h"

namespace pellar::alloc {

void installLibraryHooks() {}

void leaveAllocationFailure() {
    errno = ENOMEM;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
}

// No symbolised stack is at hand in a cross-built program; run the point under a
// debugger (PELLAR_SWEEP_ONLY names it) to see where the allocation is made.
void traceFailingAllocation() {}

// No leak checker runs in the Windows builds.
bool leaksFound() { return false; }

}  // namespace pellar::alloc
