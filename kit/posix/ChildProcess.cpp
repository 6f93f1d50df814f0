// The child is a fork: it runs the work from the parent's state, sends its text through
// a pipe and its standard output and error to a temporary file or nowhere. The parent
// reads the pipe until the child closes it or the time limit passes, then kills it.

#include "kit/ChildProcess.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace pellar::kit {

namespace {

using Clock = std::chrono::steady_clock;

int resultChannel = -1;  // in a child: the pipe to the parent

void writeAll(int fd, const std::string &text) {
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            return;
        }
        done += static_cast<std::size_t>(wrote);
    }
}

std::string readAll(int fd) {
    std::string text;
    std::array<char, 4096> buffer{};
    for (ssize_t got = 0; (got = read(fd, buffer.data(), buffer.size())) > 0;) {
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return text;
}

[[noreturn]] void childMain(const ChildJob &job, int pipe, int printed) {
    if (!job.temporaryFolder.empty()) {
        setenv("TMPDIR", job.temporaryFolder.c_str(), 1);
    }
    dup2(printed, STDOUT_FILENO);
    dup2(printed, STDERR_FILENO);
    close(printed);
    resultChannel = pipe;
    writeAll(pipe, job.work());
    _exit(0);
}

// Everything the child sends until it closes the pipe; false when the deadline came first.
bool readUntil(int pipe, Clock::time_point deadline, std::string &text) {
    std::array<char, 4096> buffer{};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            return false;
        }
        pollfd wait{pipe, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            return false;
        }
        const ssize_t got = ready < 0 ? 0 : read(pipe, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return true;  // closed: whatever came is all there is
        }
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

// The child's status once it has ended; false when it outlives the deadline.
bool waitUntil(pid_t child, Clock::time_point deadline, int &status) {
    for (;;) {
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR)) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void ending(int status, ChildOutcome &outcome) {
    if (WIFSIGNALED(status)) {
        outcome.ending = ChildOutcome::Ending::crashed;
        outcome.code = static_cast<unsigned long>(WTERMSIG(status));
    } else {
        outcome.code = static_cast<unsigned long>(WEXITSTATUS(status));
        outcome.ending = outcome.code == 0 ? ChildOutcome::Ending::finished : ChildOutcome::Ending::exited;
    }
}

}  // namespace

ChildOutcome ChildProcess::run(const ChildJob &job) {
    ChildOutcome outcome;
    std::array<int, 2> pipes{};
    std::FILE *kept = job.keepPrinted ? std::tmpfile() : nullptr;
    const int printed = kept != nullptr ? dup(fileno(kept)) : open("/dev/null", O_WRONLY);
    if (printed < 0 || pipe(pipes.data()) != 0) {
        outcome.problem = std::strerror(errno);
        if (kept != nullptr) {
            std::fclose(kept);
        }
        return outcome;
    }
    // The child must not write what this process still holds in its buffers.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(pipes[0]);
        childMain(job, pipes[1], printed);
    }
    close(pipes[1]);
    close(printed);
    if (child < 0) {
        outcome.problem = std::strerror(errno);
    } else {
        const auto deadline = Clock::now() + std::chrono::seconds(job.timeLimitSeconds);
        int status = 0;
        if (readUntil(pipes[0], deadline, outcome.text) && waitUntil(child, deadline, status)) {
            ending(status, outcome);
        } else {
            kill(child, SIGKILL);
            while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            outcome.ending = ChildOutcome::Ending::timedOut;
        }
    }
    close(pipes[0]);
    if (kept != nullptr) {
        std::rewind(kept);
        outcome.printed = readAll(fileno(kept));
        std::fclose(kept);
    }
    return outcome;
}

int ChildProcess::serve(const std::function<std::string()> &work) {
    const std::string text = work();
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

void ChildProcess::tell(const std::string &line) {
    if (resultChannel >= 0) {
        writeAll(resultChannel, line + "\n");
    }
}

}  // namespace pellar::kit
