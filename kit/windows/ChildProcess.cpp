// Windows has no fork: the child is this program started again with the job's
// arguments, and its main calls serve(). The work's text comes back through a pipe whose
// handle the child finds in an environment variable; its standard output and error go
// to a temporary file (deleted when closed) or to NUL. A crashing child ends at once,
// without the system's error dialog; one that outlives the time limit is ended.

#include "kit/ChildProcess.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <windows.h>

#include "kit/DynamicLibrary.h"
#include "kit/Utf.h"

namespace pellar::kit {

namespace {

constexpr const wchar_t *channelVariable = L"PELLAR_CHILD_CHANNEL";

class Handle {
public:
    explicit Handle(HANDLE opened = nullptr) : handle(opened == INVALID_HANDLE_VALUE ? nullptr : opened) {}
    ~Handle() { reset(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    void reset() {
        if (handle != nullptr) {
            CloseHandle(handle);
        }
        handle = nullptr;
    }
    HANDLE handle;
};

// In a child: the parent's pipe, from the variable the parent set.
HANDLE channel() {
    static const HANDLE found = [] {
        std::array<wchar_t, 32> value{};
        if (GetEnvironmentVariableW(channelVariable, value.data(), static_cast<DWORD>(value.size())) == 0) {
            return static_cast<HANDLE>(nullptr);
        }
        // The child's own children are not this parent's.
        SetEnvironmentVariableW(channelVariable, nullptr);
        return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(std::wcstoull(value.data(), nullptr, 10)));
    }();
    return found;
}

void writeAll(HANDLE to, const std::string &text) {
    for (std::size_t done = 0; done < text.size();) {
        DWORD wrote = 0;
        if (!WriteFile(to, text.data() + done, static_cast<DWORD>(text.size() - done), &wrote, nullptr) || wrote == 0) {
            return;
        }
        done += wrote;
    }
}

// What the pipe holds now, without waiting for more.
void drain(HANDLE pipe, std::string &text) {
    std::array<char, 4096> buffer{};
    DWORD waiting = 0;
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &waiting, nullptr) && waiting > 0) {
        DWORD got = 0;
        if (!ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) || got == 0) {
            return;
        }
        text.append(buffer.data(), got);
    }
}

std::string readFromStart(HANDLE file) {
    std::string text;
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    std::array<char, 4096> buffer{};
    DWORD got = 0;
    while (ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) && got > 0) {
        text.append(buffer.data(), got);
    }
    return text;
}

// Where the child's standard output and error go: a temporary file kept for reading
// back, or NUL.
HANDLE printedSink(const ChildJob &job) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!job.keepPrinted) {
        return CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                           OPEN_EXISTING, 0, nullptr);
    }
    std::array<wchar_t, MAX_PATH + 1> folder{};
    std::array<wchar_t, MAX_PATH + 1> name{};
    if (GetTempPathW(static_cast<DWORD>(folder.size()), folder.data()) == 0 ||
        GetTempFileNameW(folder.data(), L"pch", 0, name.data()) == 0) {
        return INVALID_HANDLE_VALUE;
    }
    return CreateFileW(name.data(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
}

// An environment variable set for the child, as it was again once the child started.
class ChildVariable {
public:
    ChildVariable(const wchar_t *variable, const std::wstring &value) : name(variable) {
        const DWORD length = GetEnvironmentVariableW(name, previous.data(), static_cast<DWORD>(previous.size()));
        hadValue = length != 0 && length < previous.size();
        SetEnvironmentVariableW(name, value.c_str());
    }
    ~ChildVariable() { SetEnvironmentVariableW(name, hadValue ? previous.data() : nullptr); }
    ChildVariable(const ChildVariable &) = delete;
    ChildVariable &operator=(const ChildVariable &) = delete;

private:
    const wchar_t *name;
    std::array<wchar_t, MAX_PATH * 4> previous{};
    bool hadValue = false;
};

void ending(HANDLE process, ChildOutcome &outcome) {
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    outcome.code = code;
    outcome.ending = code == 0            ? ChildOutcome::Ending::finished
                     : code >= 0xC0000000 ? ChildOutcome::Ending::crashed
                                          : ChildOutcome::Ending::exited;
}

std::string lastError() { return "system error " + std::to_string(GetLastError()); }

// Reads the pipe while the child runs, so that it never waits on a full one; false
// when the child outlives the deadline.
bool follow(HANDLE process, HANDLE pipe, int seconds, std::string &text) {
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds) * 1000;
    for (;;) {
        const DWORD waited = WaitForSingleObject(process, 20);
        drain(pipe, text);
        if (waited == WAIT_OBJECT_0) {
            return true;
        }
        if (GetTickCount64() >= deadline) {
            return false;
        }
    }
}

}  // namespace

ChildOutcome ChildProcess::run(const ChildJob &job) {
    ChildOutcome outcome;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    Handle readEnd;
    Handle writeEnd;
    if (!CreatePipe(&readEnd.handle, &writeEnd.handle, &inherit, 1 << 16)) {
        outcome.problem = "cannot make a pipe: " + lastError();
        return outcome;
    }
    SetHandleInformation(readEnd.handle, HANDLE_FLAG_INHERIT, 0);
    Handle printed(printedSink(job));
    if (printed.handle == nullptr) {
        outcome.problem = "cannot make a file for the child's output: " + lastError();
        return outcome;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = printed.handle;
    startup.hStdError = printed.handle;
    const std::wstring program = executablePath().wstring();
    std::string command = commandLineArgument(pathToUtf8(program));
    for (const std::string &argument : job.arguments) {
        command += " " + commandLineArgument(argument);
    }
    std::wstring wideCommand = pathFromUtf8(command).wstring();
    PROCESS_INFORMATION process{};
    BOOL started = FALSE;
    {
        const ChildVariable channel(
            channelVariable,
            std::to_wstring(static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(writeEnd.handle))));
        std::optional<ChildVariable> tmp;
        std::optional<ChildVariable> temp;
        if (!job.temporaryFolder.empty()) {
            tmp.emplace(L"TMP", job.temporaryFolder.wstring());
            temp.emplace(L"TEMP", job.temporaryFolder.wstring());
        }
        // The child inherits the error mode: a crash ends it without a dialog.
        const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
        std::fflush(nullptr);
        started = CreateProcessW(program.c_str(), wideCommand.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                 nullptr, &startup, &process);
        SetErrorMode(previousMode);
    }
    if (!started) {
        outcome.problem = "cannot start " + pathToUtf8(program) + ": " + lastError();
        return outcome;
    }
    Handle processHandle(process.hProcess);
    Handle threadHandle(process.hThread);
    writeEnd.reset();
    if (follow(process.hProcess, readEnd.handle, job.timeLimitSeconds, outcome.text)) {
        ending(process.hProcess, outcome);
    } else {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
        drain(readEnd.handle, outcome.text);
        outcome.ending = ChildOutcome::Ending::timedOut;
    }
    if (job.keepPrinted) {
        outcome.printed = readFromStart(printed.handle);
    }
    return outcome;
}

int ChildProcess::serve(const std::function<std::string()> &work) {
    const std::string text = work();
    if (channel() != nullptr) {
        writeAll(channel(), text);
    } else {
        std::fwrite(text.data(), 1, text.size(), stdout);
    }
    return 0;
}

void ChildProcess::tell(const std::string &line) {
    if (channel() != nullptr) {
        writeAll(channel(), line + "\n");
    }
}

}  // namespace pellar::kit
