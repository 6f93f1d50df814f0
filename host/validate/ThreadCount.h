#pragma once

// How many threads this process has now: the entries of /proc/self/task (Linux), the
// threads of this process in a thread snapshot (Windows). Counted before and after an
// entry point runs, it shows a thread the library left running.

namespace pellar::validate {

class ThreadCount {
public:
    // -1 when the platform does not tell.
    static int now();
};

}  // namespace pellar::validate
