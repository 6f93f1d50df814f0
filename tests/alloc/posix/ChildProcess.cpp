// A point's child is a fork: it starts from the session's state in the parent, writes
// its report to a pipe and its stdout and stderr to a temporary file, and an alarm
// ends it when it hangs.

#include "ChildProcess.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

namespace pellar::alloc {

namespace {

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t n = 0; (n = read(fd, buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

[[noreturn]] void child(const PointJob &job, int reportFd, int outputFd) {
    alarm(childSeconds);
    dup2(outputFd, STDOUT_FILENO);
    dup2(outputFd, STDERR_FILENO);
    const std::string report = pointReport(job);
    std::size_t written = 0;
    while (written < report.size()) {
        const ssize_t n = write(reportFd, report.data() + written, report.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    _exit(0);
}

}  // namespace

// The fork needs no files of its own.
void setChildFiles(const std::string &, const std::string &, const std::string &) {}

ChildResult runChild(const PointJob &job) {
    int report[2];
    if (pipe(report) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    std::FILE *output = std::tmpfile();
    // The child must not inherit buffered output of ours.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        close(report[0]);
        child(job, report[1], fileno(output));
    }
    close(report[1]);
    ChildResult result;
    result.report = readAll(report[0]);
    close(report[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    std::fflush(output);
    std::rewind(output);
    result.printed = readAll(fileno(output));
    std::fclose(output);
    if (WIFSIGNALED(status)) {
        result.ending = WTERMSIG(status) == SIGALRM ? "hang" : "signal " + std::to_string(WTERMSIG(status));
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.ending = "exit " + std::to_string(WEXITSTATUS(status));
    }
    return result;
}

}  // namespace pellar::alloc
