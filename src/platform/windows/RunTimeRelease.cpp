// The C++ run time is linked into the DLL, so each load of the DLL gets its own copy
// of it. Its emergency buffer for exceptions (allocated when the DLL loads) is never
// freed by the run time itself; a host that loads and unloads the applet again and
// again would lose it each time. The run time's own release function hands it back
// when the DLL's static objects are destroyed at unload.

#include <cstddef>  // names the C++ run time (__GLIBCXX__)

#ifdef __GLIBCXX__

namespace __gnu_cxx {
void __freeres();  // NOLINT(bugprone-reserved-identifier): the run time's own name
}  // namespace __gnu_cxx

namespace pellar {

namespace {

struct RunTimeRelease {
    RunTimeRelease() = default;
    RunTimeRelease(const RunTimeRelease &) = delete;
    RunTimeRelease &operator=(const RunTimeRelease &) = delete;
    ~RunTimeRelease() { __gnu_cxx::__freeres(); }
};

const RunTimeRelease runTimeRelease;

}  // namespace

}  // namespace pellar

#endif
