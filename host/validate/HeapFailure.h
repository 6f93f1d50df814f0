#pragma once

// The validator's own malloc family, through which the out-of-memory check fails the
// library's allocations one at a time. On Linux (posix/) the program defines malloc,
// calloc, realloc and the aligned forms itself, forwarding to the C library's own
// entry points: the executable's definitions come first in the process's global scope,
// so the library it loads, the library's libxml2 and the C++ run time's operator new
// all allocate through them. Unarmed, each costs one test of a flag.
//
// Armed (arm to disarm, around one call of an entry point), the allocations are
// numbered from 1 and the one numbered failAt gets a null result (operator new throws
// std::bad_alloc for it). While the host's own code runs inside such a call (its
// callbacks), a HostCode scope pauses the numbering. Tracking (startTracking to
// stopTracking) keeps a table of the blocks allocated while armed and forgets each as it
// is freed, whoever frees it: what is left after the library is unloaded it leaked.
//
// Where the build cannot do this, unavailable() says why and the rest does nothing:
// on Windows a DLL allocates from its own C run time's heap, which the program cannot
// replace; under a sanitizer the sanitizer's allocator serves the malloc family.

#include <string>

namespace pellar::validate {

class HeapFailure {
public:
    // Empty when the build can fail the library's allocations; else why it cannot.
    static std::string unavailable();

    // Makes the table of tracked blocks ready (in the process that forks the children
    // that track, so that each child starts from an empty one). False when it cannot.
    static bool prepare();

    // Numbers the allocations from 1 until disarm, failing the one numbered failAt
    // (0: none fails).
    static void arm(long failAt);
    // Stops numbering; returns how many allocations were numbered since arm.
    static long disarm();
    // Whether the allocation to fail was reached since the last arm.
    static bool failedOne();

    // Starts keeping the table of the blocks allocated while armed, emptied.
    static void startTracking();
    // Stops keeping it; how many of its blocks are still allocated (-1 when there were
    // more than the table holds, or it could not be made).
    static long stopTracking();

    // The host's own code inside an armed call: its allocations are not the library's.
    class HostCode {
    public:
        HostCode();
        ~HostCode();
        HostCode(const HostCode &) = delete;
        HostCode &operator=(const HostCode &) = delete;

    private:
        bool wasArmed;
    };
};

}  // namespace pellar::validate
