// The POSIX-thread layer of the C++ run time is linked into the DLL. While the DLL
// loads, it takes one thread-local storage index of the process and never gives it
// back; a process has 1088 of them, so a host that loads and unloads the applet about a
// thousand times would run out, and the run time would abort the process. The index
// it gets is the lowest free one at that moment, which a callback of the module's own,
// run before any of the run time's, learns; the index is handed back when the DLL goes.

#include <pthread.h>
#include <windows.h>

namespace pellar {

namespace {

DWORD lowestFreeAtLoad = TLS_OUT_OF_INDEXES;

void NTAPI noteLowestFreeIndex(PVOID /*module*/, DWORD reason, PVOID /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH) {
        lowestFreeAtLoad = TlsAlloc();
        if (lowestFreeAtLoad != TLS_OUT_OF_INDEXES) {
            TlsFree(lowestFreeAtLoad);
        }
    }
}

// True in the DLL; in a program that links the applet's code statically the run time's
// index lives as long as the process and is left alone.
bool loadedAsLibrary() {
    HMODULE self = nullptr;
    const auto *address = reinterpret_cast<LPCWSTR>(&loadedAsLibrary);
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              address, &self) != 0 &&
           self != GetModuleHandleW(nullptr);
}

class ThreadIndexRelease {
public:
    ThreadIndexRelease() {
        if (lowestFreeAtLoad == TLS_OUT_OF_INDEXES || !loadedAsLibrary()) {
            return;
        }
        pthread_self();  // the thread layer has its index now and has filled it for this thread
        // Another thread may have taken the index in between: then it is not the layer's.
        if (TlsGetValue(lowestFreeAtLoad) != nullptr) {
            index = lowestFreeAtLoad;
        }
    }
    ~ThreadIndexRelease() {
        if (index != TLS_OUT_OF_INDEXES) {
            TlsFree(index);
        }
    }
    ThreadIndexRelease(const ThreadIndexRelease &) = delete;
    ThreadIndexRelease &operator=(const ThreadIndexRelease &) = delete;

private:
    DWORD index = TLS_OUT_OF_INDEXES;
};

// Made before and destroyed after every other static object of the DLL, some of which
// use the thread layer; the loader has run the thread layer's own unload callback by
// the time the DLL's static objects are destroyed.
__attribute__((init_priority(101))) const ThreadIndexRelease threadIndexRelease;

}  // namespace

}  // namespace pellar

// Thread-local storage callbacks run in the order of their section names; the run
// time's own come later than "B".
extern "C" __attribute__((section(".CRT$XLB"), used)) const PIMAGE_TLS_CALLBACK pellarNoteLowestFreeIndex =
    pellar::noteLowestFreeIndex;
