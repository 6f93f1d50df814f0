#pragma once

// One piece of work run in a child process of its own, with a time limit, so that a
// crash, a hang or a half-changed state ends with the child. On POSIX the child is a
// fork that runs the work from the parent's state. Windows has no fork: the program
// starts itself again with the arguments the caller gives, and the child's main hands
// the same work to serve(). Either way the work's text comes back on a channel of its
// own, and what the child writes to standard output and error is kept or dropped.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pellar::kit {

struct ChildJob {
    std::function<std::string()> work;      // what the fork runs (POSIX)
    std::vector<std::string> arguments;     // the program's own arguments that make it serve the work (Windows)
    int timeLimitSeconds = 30;              // the child is ended after that
    bool keepPrinted = false;               // the child's standard output and error kept in printed; else dropped
    std::filesystem::path temporaryFolder;  // when given, the child's temporary folder
};

struct ChildOutcome {
    enum class Ending { finished, exited, crashed, timedOut, notStarted };
    Ending ending = Ending::notStarted;
    unsigned long code = 0;  // the exit status, the signal or the exception code
    std::string text;        // what the work told on the way and returned, in that order
    std::string printed;     // what the child wrote to standard output and error (keepPrinted)
    std::string problem;     // why the child did not start (notStarted)

    // How the child ended, for a person: "signal 11 (Segmentation fault)", "exception
    // 0xC0000005 (access violation)", "exit status 3", "no end within 30 s".
    std::string describe(int timeLimitSeconds) const;
};

class ChildProcess {
public:
    static ChildOutcome run(const ChildJob &job);

    // The child's side on Windows: runs work and sends its text to the parent. Returns
    // the child's exit status. On POSIX (a fork needs no such side) it writes the text
    // to standard output.
    static int serve(const std::function<std::string()> &work);

    // From inside the work: one line sent to the parent at once, so that it survives a
    // crash or a hang that follows. Nothing happens outside a child.
    static void tell(const std::string &line);

    // One argument of a Windows command line, escaped so that the C run time's splitting
    // gives it back as it is (quotes and the backslashes before them doubled as needed).
    static std::string commandLineArgument(const std::string &argument);
};

}  // namespace pellar::kit
