// libxml2 takes its allocator from the program: its allocations inside the applet's
// calls are numbered and failed with the applet's own.

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <libxml/xmlmemory.h>

#include "AllocationHooks.h"

// LeakSanitizer's check, present in the sanitizer builds alone.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));  // NOLINT

namespace pellar::alloc {

namespace {

void *libraryMalloc(std::size_t size) { return plainMalloc(size); }
void *libraryRealloc(void *block, std::size_t size) { return failsNow() ? nullptr : std::realloc(block, size); }
void libraryFree(void *block) { std::free(block); }
char *libraryStrdup(const char *text) {
    const std::size_t size = std::strlen(text) + 1;
    auto *copy = static_cast<char *>(plainMalloc(size));
    if (copy != nullptr) {
        std::memcpy(copy, text, size);
    }
    return copy;
}

}  // namespace

void installLibraryHooks() { xmlMemSetup(libraryFree, libraryMalloc, libraryRealloc, libraryStrdup); }

void leaveAllocationFailure() { errno = ENOMEM; }

void traceFailingAllocation() {
    void *frames[48];
    backtrace_symbols_fd(frames, backtrace(frames, 48), 2);
}

bool leaksFound() { return __lsan_do_recoverable_leak_check != nullptr && __lsan_do_recoverable_leak_check() != 0; }

}  // namespace pellar::alloc
