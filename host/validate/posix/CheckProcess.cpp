/*
 * Runs one check in a forked child, so that a crash or a hang of the library ends that child and
 * not the program. The child encodes its result into a pipe and exits; the parent reads until the
 * pipe closes or the deadline passes, kills the child in the latter case, and reaps it. A text
 * that decodes is the result; without one, the child's wait status tells how it ended.
 */
#include "CheckProcess.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "kit/TemporaryFolder.h"

namespace pellar::validate {

namespace {

[[noreturn]] void childMain(const Check &check, const CheckContext &context, int resultPipe,
                            const std::filesystem::path &temporary) {
    setenv("TMPDIR", temporary.c_str(), 1);
    // The library's writes go nowhere here; the check that looks for them captures them itself.
    const int nowhere = open("/dev/null", O_WRONLY);
    if (nowhere >= 0) {
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
        close(nowhere);
    }
    const std::string result = CheckProcess::runHere(check, context).encode();
    for (std::size_t done = 0; done < result.size();) {
        const ssize_t wrote = write(resultPipe, result.data() + done, result.size() - done);
        if (wrote <= 0) {
            break;
        }
        done += static_cast<std::size_t>(wrote);
    }
    // _exit and not exit: the exit handlers and stdio buffers are copies of the parent's and must
    // not run or be written a second time.
    _exit(0);
}

// Everything the child writes until it closes the pipe, or until the deadline.
bool readUntil(int pipe, std::chrono::steady_clock::time_point deadline, std::string &text) {
    std::array<char, 4096> buffer{};
    for (;;) {
        // Worked out anew each round, so interrupted polls and slow pieces do not extend the
        // deadline. The option takes at most six digits: 999999 s is 999999000 ms, which still
        // fits the int that poll takes.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd wait{pipe, POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            return false;
        }
        if (ready < 0) {
            return true;  // the pipe is gone: whatever came is all there is
        }
        const ssize_t got = read(pipe, buffer.data(), buffer.size());
        // Zero means that the last write end is closed, which the end of the child brings about
        // too, even by a crash.
        if (got <= 0) {
            return true;
        }
        text.append(buffer.data(), static_cast<std::size_t>(got));
    }
}

CheckResult endedWithout(int status) {
    if (WIFSIGNALED(status)) {
        return CheckResult::fail("the library crashed: signal " + std::to_string(WTERMSIG(status)) + " (" +
                                 strsignal(WTERMSIG(status)) + ")");
    }
    return CheckResult::fail("the check's process ended with status " + std::to_string(WEXITSTATUS(status)) +
                             " before it reported");
}

}  // namespace

CheckResult CheckProcess::run(const Check &check, const CheckContext &context) {
    const kit::TemporaryFolder temporary("validate");
    std::array<int, 2> pipes{};
    if (pipe(pipes.data()) != 0) {
        return CheckResult::fail(std::string("cannot make a pipe: ") + std::strerror(errno));
    }
    // Text still buffered at the fork would exist in both processes and could be written twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        close(pipes[0]);
        close(pipes[1]);
        return CheckResult::fail(std::string("cannot start a process: ") + std::strerror(errno));
    }
    if (child == 0) {
        close(pipes[0]);
        childMain(check, context, pipes[1], temporary.path());
    }
    // While the parent holds a write end itself, read never reports the end of the child's text.
    close(pipes[1]);
    std::string text;
    const bool finished =
        readUntil(pipes[0], std::chrono::steady_clock::now() + std::chrono::seconds(context.timeLimitSeconds), text);
    close(pipes[0]);
    if (!finished) {
        // Comes before waitpid, which would otherwise wait for a child that may never end.
        kill(child, SIGKILL);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!finished) {
        return CheckResult::fail("no result within the time limit of " + std::to_string(context.timeLimitSeconds) +
                                 " s: the library hangs or is far too slow");
    }
    auto result = CheckResult::decode(text);
    return result ? *result : endedWithout(status);
}

int CheckProcess::serveAsChild(const Check &check, const CheckContext &context) {
    // POSIX children are forked; this path exists for the hidden option alone.
    std::fputs(runHere(check, context).encode().c_str(), stdout);
    // The verdict is in the printed text, so the status is 0 for a failed check too.
    return 0;
}

}  // namespace pellar::validate
