// The malloc family of pellview-host, forwarding to glibc's own entry points
// (__libc_malloc and friends), as bench/HeapCounter.cpp counts the heap: the executable
// exports these (host/validate/CMakeLists.txt), so the dlopened library, libxml2 and
// libstdc++'s operator new bind to them. glibc's other functions that allocate (strdup
// and the like) call them too, and blocks stay glibc's, so its malloc_usable_size holds.
//
// Unarmed and untracked, every call tests a flag and goes straight on. The program is
// single-threaded while the check arms them, as the library is called from one thread.

#include "validate/HeapFailure.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PELLAR_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define PELLAR_SANITIZER_HEAP 1
#endif
#endif

#ifdef PELLAR_SANITIZER_HEAP

// The sanitizer's run time defines the malloc family itself, to watch every block; a
// second definition here would take the heap away from it. The check stands down.
namespace pellar::validate {

std::string HeapFailure::unavailable() {
    return "this build runs under a sanitizer, whose allocator serves every allocation of the process: the check "
           "cannot fail them one by one (it runs in the builds without one)";
}
bool HeapFailure::prepare() { return false; }
void HeapFailure::arm(long) {}
long HeapFailure::disarm() { return 0; }
bool HeapFailure::failedOne() { return false; }
void HeapFailure::startTracking() {}
long HeapFailure::stopTracking() { return -1; }
HeapFailure::HostCode::HostCode() : wasArmed(false) {}
HeapFailure::HostCode::~HostCode() { static_cast<void>(wasArmed); }

}  // namespace pellar::validate

#else

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <libxml/xmlerror.h>
#include <sys/mman.h>
#include <unistd.h>

extern "C" {
// glibc's allocator under its own names (exported by libc.so.6).
void *__libc_malloc(std::size_t size);                           // NOLINT(bugprone-reserved-identifier)
void __libc_free(void *block);                                   // NOLINT(bugprone-reserved-identifier)
void *__libc_calloc(std::size_t count, std::size_t size);        // NOLINT(bugprone-reserved-identifier)
void *__libc_realloc(void *block, std::size_t size);             // NOLINT(bugprone-reserved-identifier)
void *__libc_memalign(std::size_t alignment, std::size_t size);  // NOLINT(bugprone-reserved-identifier)
}

namespace {

// The flags the calls test: armed for allocating, tracking for freeing.
bool armed = false;
bool tracking = false;

long numbered = 0;
long failing = 0;
bool reached = false;

// The tracked blocks: an open-addressed table of addresses (0: an empty slot), mapped
// once before the children are forked, so that it costs nothing until a child uses it.
constexpr unsigned tableBits = 18;
constexpr std::size_t tableSlots = std::size_t{1} << tableBits;
constexpr std::size_t tableMask = tableSlots - 1;
std::uintptr_t *table = nullptr;
std::size_t tableUsed = 0;
bool tableFull = false;

std::size_t slotOf(std::uintptr_t address) {
    return static_cast<std::size_t>((static_cast<std::uint64_t>(address >> 3) * 0x9E3779B97F4A7C15ULL) >>
                                    (64 - tableBits));
}

void remember(void *block) {
    if (block == nullptr || !tracking || tableFull) {
        return;
    }
    if (table == nullptr || tableUsed >= tableSlots / 4 * 3) {
        tableFull = true;
        return;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    std::size_t slot = slotOf(address);
    for (; table[slot] != 0; slot = (slot + 1) & tableMask) {
        if (table[slot] == address) {
            return;
        }
    }
    table[slot] = address;
    ++tableUsed;
}

// Whether home lies in the probe run from after to at (cyclically).
bool between(std::size_t after, std::size_t home, std::size_t at) {
    return after <= at ? after < home && home <= at : after < home || home <= at;
}

// Takes the block out of the table; true when it was there. The entries behind it move
// up, so that every probe still finds its entry without markers of removed ones.
bool forget(void *block) {
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    if (table == nullptr || tableUsed == 0) {
        return false;
    }
    std::size_t hole = slotOf(address);
    for (; table[hole] != address; hole = (hole + 1) & tableMask) {
        if (table[hole] == 0) {
            return false;
        }
    }
    table[hole] = 0;
    --tableUsed;
    for (std::size_t next = (hole + 1) & tableMask; table[next] != 0; next = (next + 1) & tableMask) {
        if (!between(hole, slotOf(table[next]), next)) {
            table[hole] = table[next];
            table[next] = 0;
            hole = next;
        }
    }
    return true;
}

// Numbers one allocation of an armed call; true when it is the one to fail.
bool failsNow() {
    if (++numbered != failing) {
        return false;
    }
    reached = true;
    errno = ENOMEM;
    return true;
}

void *kept(void *block) {
    remember(block);
    return block;
}

void *alignedBlock(std::size_t alignment, std::size_t size) {
    if (!armed) {
        return __libc_memalign(alignment, size);
    }
    return failsNow() ? nullptr : kept(__libc_memalign(alignment, size));
}

std::size_t pageSize() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }

}  // namespace

extern "C" {

void *malloc(std::size_t size) noexcept {
    if (!armed) {
        return __libc_malloc(size);
    }
    return failsNow() ? nullptr : kept(__libc_malloc(size));
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): glibc's names are reserved
void free(void *block) noexcept {
    if (tracking && block != nullptr) {
        forget(block);
    }
    __libc_free(block);
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): glibc's names are reserved
void *calloc(std::size_t count, std::size_t size) noexcept {
    if (!armed) {
        return __libc_calloc(count, size);
    }
    return failsNow() ? nullptr : kept(__libc_calloc(count, size));
}

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): glibc's names are reserved
void *realloc(void *block, std::size_t size) noexcept {
    if (!armed && !tracking) {
        return __libc_realloc(block, size);
    }
    if (block == nullptr) {
        return malloc(size);
    }
    if (size == 0) {
        free(block);
        return nullptr;
    }
    if (armed && failsNow()) {
        return nullptr;  // the block stays as it was, as a failed realloc leaves it
    }
    void *moved = __libc_realloc(block, size);
    if (moved != nullptr && tracking) {
        // Still the library's block when it was; a new one when the library asked.
        const bool wasTracked = forget(block);
        if (wasTracked || armed) {
            remember(moved);
        }
    }
    return moved;
}

void *memalign(std::size_t alignment, std::size_t size) noexcept { return alignedBlock(alignment, size); }

void *aligned_alloc(std::size_t alignment, std::size_t size) noexcept { return alignedBlock(alignment, size); }

// NOLINTNEXTLINE(readability-inconsistent-declaration-parameter-name): glibc's names are reserved
int posix_memalign(void **out, std::size_t alignment, std::size_t size) noexcept {
    if (alignment < sizeof(void *) || (alignment & (alignment - 1)) != 0) {
        return EINVAL;
    }
    void *block = alignedBlock(alignment, size);
    if (block == nullptr) {
        return ENOMEM;
    }
    *out = block;
    return 0;
}

void *valloc(std::size_t size) noexcept { return alignedBlock(pageSize(), size); }

void *pvalloc(std::size_t size) noexcept {
    const std::size_t page = pageSize();
    return alignedBlock(page, (size + page - 1) & ~(page - 1));
}

}  // extern "C"

namespace pellar::validate {

std::string HeapFailure::unavailable() { return {}; }

bool HeapFailure::prepare() {
    if (table == nullptr) {
        void *mapped = mmap(nullptr, tableSlots * sizeof(std::uintptr_t), PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        table = mapped == MAP_FAILED ? nullptr : static_cast<std::uintptr_t *>(mapped);
    }
    return table != nullptr;
}

void HeapFailure::arm(long failAt) {
    numbered = 0;
    failing = failAt;
    reached = false;
    armed = true;
}

long HeapFailure::disarm() {
    armed = false;
    return numbered;
}

bool HeapFailure::failedOne() { return reached; }

void HeapFailure::startTracking() {
    if (table != nullptr && tableUsed != 0) {
        std::memset(table, 0, tableSlots * sizeof(std::uintptr_t));
    }
    tableUsed = 0;
    tableFull = table == nullptr;
    tracking = true;
}

long HeapFailure::stopTracking() {
    // libxml2 keeps the texts of the thread's last error until the next one replaces
    // them: the XML library's own state, which a failing call leaves more often than a
    // clean one. It is let go first, so that what stays is what nothing holds.
    xmlResetLastError();
    tracking = false;
    return tableFull ? -1 : static_cast<long>(tableUsed);
}

HeapFailure::HostCode::HostCode() : wasArmed(armed) { armed = false; }

HeapFailure::HostCode::~HostCode() { armed = wasArmed; }

}  // namespace pellar::validate

#endif
