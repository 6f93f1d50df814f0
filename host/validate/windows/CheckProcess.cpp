/*
 * Runs one check in a child process, so that a crash or hang of the library under test cannot take
 * the validator down. run() starts this same program again with the check's name and the library's
 * path, and reads an encoded CheckResult from a pipe that is the child's standard output.
 * serveAsChild() is the other end: it sets the pipe aside, silences the standard streams, runs the
 * check and writes the result. A child that ends without a readable result is judged by its exit
 * status.
 */
#include "CheckProcess.h"

#include <array>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <string>
#include <windows.h>

#include "kit/DynamicLibrary.h"
#include "kit/TemporaryFolder.h"

namespace pellar::validate {

namespace {

// One argument of a command line as the C run time splits it again.
std::wstring quoted(const std::wstring &argument) {
    std::wstring text = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            // Backslashes are held back, because their meaning depends on whether a quote follows
            // them.
            ++backslashes;
            continue;
        }
        // Before a quote each backslash is doubled and one more escapes the quote, so \" becomes
        // \\\"; before any other character they stay as they are.
        text.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(backslashes * 2, L'\\');
    return text + L"\"";
}

// Closes a Windows handle exactly once. The member is public so that CreatePipe can write into it,
// and both failure values, null and INVALID_HANDLE_VALUE, count as nothing to close.
class Handle {
public:
    explicit Handle(HANDLE opened = nullptr) : handle(opened) {}
    ~Handle() { reset(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    void reset() {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
        handle = nullptr;
    }
    HANDLE handle;
};

std::string lastError(const char *what) { return std::string(what) + ": error " + std::to_string(GetLastError()); }

std::string readAll(HANDLE pipe) {
    std::string text;
    std::array<char, 4096> buffer{};
    DWORD got = 0;
    // ReadFile fails once the pipe is empty and every write end is closed, which is how the text
    // ends.
    while (ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0) {
        text.append(buffer.data(), got);
    }
    return text;
}

CheckResult endedWithout(DWORD status) {
    std::array<char, 16> code{};
    std::snprintf(code.data(), code.size(), "0x%08lX", static_cast<unsigned long>(status));
    // Status codes from 0xC0000000 up are the system's error class, for example 0xC0000005 for an
    // access violation.
    if (status >= 0xC0000000u) {
        return CheckResult::fail(std::string("the library crashed: exception ") + code.data());
    }
    return CheckResult::fail(std::string("the check's process ended with status ") + code.data() +
                             " before it reported");
}

}  // namespace

CheckResult CheckProcess::run(const Check &check, const CheckContext &context) {
    const kit::TemporaryFolder temporary("validate");
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    Handle readEnd;
    Handle writeEnd;
    // Large enough for any result, so that the child never waits on a full pipe.
    if (!CreatePipe(&readEnd.handle, &writeEnd.handle, &inherit, 1 << 20)) {
        return CheckResult::fail(lastError("cannot make a pipe"));
    }
    // The pipe was created with both ends inheritable; the child is to get only the write end.
    SetHandleInformation(readEnd.handle, HANDLE_FLAG_INHERIT, 0);
    Handle nowhere(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, 0, nullptr));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nowhere.handle;
    startup.hStdOutput = writeEnd.handle;
    startup.hStdError = nowhere.handle;
    const std::wstring program = kit::executablePath().wstring();
    // Check names are plain ASCII.
    const std::wstring name(check.name.begin(), check.name.end());
    std::wstring command =
        quoted(program) + L" validate --run-check " + quoted(name) + L" " + quoted(context.library.wstring());
    PROCESS_INFORMATION process{};
    // The child's temporary folder, through the variable its temporary path is read from.
    std::array<wchar_t, MAX_PATH * 4> previous{};
    // The child receives a copy of the environment when it is created, so TMP is changed just
    // around CreateProcessW and put back whether or not the start succeeded. An unset variable is
    // removed again by passing null.
    const DWORD previousLength = GetEnvironmentVariableW(L"TMP", previous.data(), static_cast<DWORD>(previous.size()));
    SetEnvironmentVariableW(L"TMP", temporary.path().wstring().c_str());
    const BOOL started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                                        nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableW(L"TMP",
                            previousLength != 0 && previousLength < previous.size() ? previous.data() : nullptr);
    if (!started) {
        return CheckResult::fail(lastError("cannot start a process"));
    }
    Handle processHandle(process.hProcess);
    Handle threadHandle(process.hThread);
    // The parent's own copy of the write end has to go, or readAll() would wait forever for the
    // end of the pipe.
    writeEnd.reset();
    const DWORD waited = WaitForSingleObject(process.hProcess, static_cast<DWORD>(context.timeLimitSeconds) * 1000);
    if (waited != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        // Termination is asynchronous; the wait makes sure that the child is gone before the
        // handles and the temporary folder object are destroyed.
        WaitForSingleObject(process.hProcess, INFINITE);
        return CheckResult::fail("no result within the time limit of " + std::to_string(context.timeLimitSeconds) +
                                 " s: the library hangs or is far too slow");
    }
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    // A result that decodes counts whatever the exit status, so a child that fails only after
    // reporting still delivers its verdict.
    auto result = CheckResult::decode(readAll(readEnd.handle));
    return result ? *result : endedWithout(status);
}

int CheckProcess::serveAsChild(const Check &check, const CheckContext &context) {
    // The result goes to what standard output is now (the parent's pipe); the library's
    // own writes, through the C run time or the standard handles, go nowhere.
    std::fflush(stdout);
    // The pipe is duplicated before descriptor 1 is redirected; afterwards this copy is the only
    // way to it through the C run time.
    const int result = _dup(1);
    const int nowhere = _open("NUL", _O_WRONLY);
    if (result < 0 || nowhere < 0) {
        return 2;
    }
    // Text mode would turn each \n of the encoded result into \r\n.
    _setmode(result, _O_BINARY);
    _dup2(nowhere, 1);
    _dup2(nowhere, 2);
    HANDLE nul =
        CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    SetStdHandle(STD_OUTPUT_HANDLE, nul);
    SetStdHandle(STD_ERROR_HANDLE, nul);
    const std::string text = runHere(check, context).encode();
    _write(result, text.data(), static_cast<unsigned>(text.size()));
    _close(result);
    // Zero says nothing about the check's outcome, which is in the text alone.
    return 0;
}

}  // namespace pellar::validate
