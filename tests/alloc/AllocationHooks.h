#pragma once

// Every allocation the applet makes during an armed call passes through here: its own
// operator new and malloc/calloc (the sweep program links the applet statically and
// wraps those two), and, where the platform's XML library lets a program supply its
// allocator (libxml2), that library's allocations too, installed before the library
// first allocates. While armed, the allocations are numbered from 1; the one numbered
// failAt fails (a null result, or std::bad_alloc from operator new), with the system
// error a failed allocation leaves.

#include <cstddef>

namespace pellar::alloc {

// One allocation numbered: true when it is the one to fail.
bool failsNow();
// malloc that may fail; operator new's block that throws when it fails.
void *plainMalloc(std::size_t size);
void *newBlock(std::size_t size);

// Installs the XML library's allocator hooks where it has them; call first thing in main.
void installLibraryHooks();
// Leaves what a failed allocation leaves: errno ENOMEM, as malloc sets it, and on
// Windows the thread's last error ERROR_NOT_ENOUGH_MEMORY too, so that a line that
// prints a system error left from the failure shows against a clean run.
void leaveAllocationFailure();
// Writes where the failing allocation is made to stderr, where the platform can tell.
void traceFailingAllocation();
// True when a leak checker is built in and finds memory that nothing points to.
bool leaksFound();

// Starts numbering, failing allocation failAt (0: none fails).
void arm(long failAt);
// Stops numbering; true when the failing allocation was reached.
bool disarm();
// The number of allocations since arm.
long allocationsSinceArm();

// Host code run from inside an armed call (the host's callbacks) allocates on its own
// account: numbering pauses for the scope's life.
class HostScope {
public:
    HostScope();
    ~HostScope();
    HostScope(const HostScope &) = delete;
    HostScope &operator=(const HostScope &) = delete;

private:
    bool wasArmed;
};

}  // namespace pellar::alloc
