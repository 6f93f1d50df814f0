#pragma once

// One point of the sweep runs in a child process of its own, so that a crash, a hang or
// a half-changed state ends with it. On POSIX the child is a fork, which starts from
// the state the session has reached; on Windows the program starts itself with the
// point named on its command line, and the child first replays the session's earlier
// calls cleanly.

#include <string>

namespace pellar::alloc {

// The point: the session's call at index step, with allocation failAt failing (0: none;
// negative: the call is left out).
struct PointJob {
    int step = 0;
    long failAt = 0;
};

// What a child left: its report, everything it wrote to stdout and stderr, and how it
// ended (empty when it exited with 0; else the signal, the exit code or the time-out).
struct ChildResult {
    std::string report;
    std::string printed;
    std::string ending;
};

// The longest a child may take (a hang shows as this time-out).
constexpr unsigned childSeconds = 30;

// Where the children of a Windows sweep write, the configuration file they read and the
// session they play.
void setChildFiles(const std::string &folder, const std::string &config, const std::string &session);

// Runs the point in a child process. The child's report is pointReport's text.
ChildResult runChild(const PointJob &job);

// Defined by the sweep: the report of a point, computed in the child from the state
// before the point's call.
std::string pointReport(const PointJob &job);

}  // namespace pellar::alloc
