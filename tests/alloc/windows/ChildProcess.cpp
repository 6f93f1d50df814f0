// Windows has no fork: a point's child is this program started once more with the point
// on its command line (it replays the session's earlier calls itself). Its stdout and
// stderr go to a file of the sweep's, its report to another; a child that outlives the
// time limit is ended and counts as a hang.

#include "ChildProcess.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <windows.h>

namespace pellar::alloc {

namespace {

std::string childFolder = ".";
std::string childConfig;
std::string childSession;

std::wstring widened(const std::string &text) {
    const int units = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &wide[0], units);
    wide.resize(wide.size() - 1);
    return wide;
}

std::wstring ownPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::wstring quoted(const std::wstring &argument) { return L"\"" + argument + L"\""; }

std::string contents(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The file that takes the child's stdout and stderr, inherited by the child.
HANDLE outputFile(const std::string &path) {
    SECURITY_ATTRIBUTES inherited{};
    inherited.nLength = sizeof inherited;
    inherited.bInheritHandle = TRUE;
    return CreateFileW(widened(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The child's ending: empty for exit code 0; else the time-out or the code (an
// unhandled exception shows as its status, 0xC0000005 for an access violation).
std::string waitFor(HANDLE process) {
    if (WaitForSingleObject(process, childSeconds * 1000) == WAIT_TIMEOUT) {
        TerminateProcess(process, 1);
        WaitForSingleObject(process, INFINITE);
        return "hang";
    }
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    if (code == 0) {
        return "";
    }
    char shownCode[32];
    std::snprintf(shownCode, sizeof shownCode, "exit 0x%lx", static_cast<unsigned long>(code));
    return shownCode;
}

}  // namespace

void setChildFiles(const std::string &folder, const std::string &config, const std::string &session) {
    childFolder = folder;
    childConfig = config;
    childSession = session;
}

ChildResult runChild(const PointJob &job) {
    const std::string stem = childFolder + "/pellar-sweep-" + std::to_string(GetCurrentProcessId());
    const std::string reportPath = stem + "-report.txt";
    const std::string outputPath = stem + "-output.txt";
    std::remove(reportPath.c_str());
    ChildResult result;
    const HANDLE output = outputFile(outputPath);
    if (output == INVALID_HANDLE_VALUE) {
        result.ending = "no output file";
        return result;
    }
    std::wstring command = quoted(ownPath()) + L" " + quoted(widened(childFolder)) + L" --point " +
                           widened(childSession) + L" " + std::to_wstring(job.step) + L" " +
                           std::to_wstring(job.failAt) + L" " + quoted(widened(childConfig)) + L" " +
                           quoted(widened(reportPath));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    // A child that crashes ends at once, without the system's error dialog or debugger
    // (the child inherits the error mode).
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    // Our buffered output must not be written twice, nor after the child's.
    std::fflush(nullptr);
    if (CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup,
                       &process) == 0) {
        CloseHandle(output);
        result.ending = "not started";
        return result;
    }
    CloseHandle(process.hThread);
    CloseHandle(output);
    result.ending = waitFor(process.hProcess);
    CloseHandle(process.hProcess);
    result.report = contents(reportPath);
    result.printed = contents(outputPath);
    std::remove(reportPath.c_str());
    std::remove(outputPath.c_str());
    return result;
}

}  // namespace pellar::alloc
