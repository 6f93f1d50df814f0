#pragma once

// Shared pieces of the tests that feed the applet hostile input: the time and memory a
// case costs, a local file whose content must never leak out, and a local port that
// must never be connected to.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <arpa/inet.h>
#include <dlfcn.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "kit/ResourceUsage.h"
#include "kit/TemporaryFolder.h"
#include "kit/Utf.h"

// Under AddressSanitizer freed memory waits in quarantine: the resident size then says
// little about what the applet keeps, and LeakSanitizer checks for leaks instead.
#if defined(__SANITIZE_ADDRESS__)
#define PELLAR_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLAR_ADDRESS_SANITIZER 1
#endif
#endif

namespace pellar::test {

inline constexpr std::size_t megabytes = 1024 * 1024;

// What one case costs: wall time and the growth of the process's resident memory, at
// its peak and after the case. Bounds are generous: they catch runaway work (an entity
// expanded without end, a document held several times over), not slowness.
class ResourceProbe {
public:
    ResourceProbe() : started(std::chrono::steady_clock::now()) {
        kit::ResourceUsage::resetPeak();
        before = kit::ResourceUsage::now();
    }

    // PELLAR_TEST_TIME_SCALE multiplies the time bound, for runs under a slow checker
    // such as valgrind.
    void expectWithin(std::chrono::seconds maxTime, std::size_t maxPeakGrowth, std::size_t maxResidualGrowth) const {
        const auto elapsed = std::chrono::steady_clock::now() - started;
        if (const char *scale = std::getenv("PELLAR_TEST_TIME_SCALE")) {
            maxTime *= std::max(1, std::atoi(scale));
        }
        const kit::ResourceUsage after = kit::ResourceUsage::now();
        EXPECT_LT(elapsed, maxTime) << "the case took "
                                    << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << " ms";
        // Where the peak could not be reset, a peak that this case did not raise says
        // nothing about it.
        const std::uint64_t peakGrowth =
            after.peakResidentBytes > before.peakResidentBytes ? after.peakResidentBytes - before.residentBytes : 0;
        const std::uint64_t residualGrowth =
            after.residentBytes > before.residentBytes ? after.residentBytes - before.residentBytes : 0;
        EXPECT_LT(peakGrowth, maxPeakGrowth) << "peak resident memory grew by " << peakGrowth / megabytes << " MB";
#ifndef PELLAR_ADDRESS_SANITIZER
        EXPECT_LT(residualGrowth, maxResidualGrowth)
            << "resident memory stayed " << residualGrowth / megabytes << " MB higher";
#else
        (void)residualGrowth;
        (void)maxResidualGrowth;
#endif
    }

private:
    std::chrono::steady_clock::time_point started;
    kit::ResourceUsage before;
};

inline std::string randomToken() {
    std::random_device entropy;
    return std::to_string(entropy()) + std::to_string(entropy());
}

// A local file with a unique content: the content must never appear in anything the
// applet sends or logs, whatever an input points at.
class SecretFile {
    const kit::TemporaryFolder folder{"secret"};

public:
    SecretFile() { std::ofstream(path, std::ios::binary) << content; }
    SecretFile(const SecretFile &) = delete;
    SecretFile &operator=(const SecretFile &) = delete;

    // A file: URL of the file ("file:///tmp/..." or "file:///C:/...").
    std::u16string url() const {
        std::string generic = path.generic_string();
        if (!generic.empty() && generic[0] == '/') {
            generic.erase(0, 1);
        }
        return kit::toUtf16("file:///" + generic);
    }
    std::u16string nativePath() const { return kit::toUtf16(path.generic_string()); }

    const std::string content = "pellar-secret-" + randomToken();
    const std::filesystem::path path = folder.file("secret.txt");
};

// A listening TCP port on the loopback interface; tells whether anyone connected. On
// Windows no port is opened and a port that nothing listens on is named instead.
class ConnectionWatch {
public:
#ifdef _WIN32
    ConnectionWatch() = default;
    std::u16string url() const { return u"http://127.0.0.1:9/pellar.dtd"; }
    bool connected() const { return false; }
#else
    ConnectionWatch() : listener(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0 ||
            listen(listener, 8) != 0 || getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
            ADD_FAILURE() << "cannot listen on the loopback interface";
            return;
        }
        port = ntohs(address.sin_port);
    }
    ~ConnectionWatch() {
        if (listener >= 0) {
            close(listener);
        }
    }
    std::u16string url() const { return kit::toUtf16("http://127.0.0.1:" + std::to_string(port) + "/pellar.dtd"); }
    // A connection waits in the listener's queue even when its client gave up.
    bool connected() const {
        pollfd waiting{listener, POLLIN, 0};
        return listener >= 0 && poll(&waiting, 1, 0) > 0;
    }
#endif
    ConnectionWatch(const ConnectionWatch &) = delete;
    ConnectionWatch &operator=(const ConnectionWatch &) = delete;

private:
#ifndef _WIN32
    int listener = -1;
    unsigned port = 0;
#endif
};

// A host that uses the XML library itself and installed its own error handlers for it
// (on Linux the applet's libxml2 is the same library): none of the applet's messages
// may reach them, as by default they would reach the host's stderr. Installed once the
// applet is loaded, removed (back to the library's defaults) when it goes; on Windows
// there is nothing to share.
class HostXmlErrorHandlers {
public:
#ifdef _WIN32
    HostXmlErrorHandlers() = default;
    int messages() const { return 0; }
    std::string first() const { return {}; }
#else
    HostXmlErrorHandlers() : library(dlopen("libxml2.so.2", RTLD_NOW | RTLD_NOLOAD)) {
        if (library == nullptr) {
            return;
        }
        // As a host that uses the library does, it initialises the library first (which
        // also has the library clean up after itself when it is unloaded).
        const auto initialise = reinterpret_cast<void (*)()>(dlsym(library, "xmlInitParser"));
        setGeneric = reinterpret_cast<SetGeneric>(dlsym(library, "xmlSetGenericErrorFunc"));
        setStructured = reinterpret_cast<SetStructured>(dlsym(library, "xmlSetStructuredErrorFunc"));
        if (initialise != nullptr && setGeneric != nullptr && setStructured != nullptr) {
            initialise();
            setGeneric(this, &onGeneric);
            setStructured(this, &onStructured);
        }
    }
    ~HostXmlErrorHandlers() {
        if (setGeneric != nullptr && setStructured != nullptr) {
            setGeneric(nullptr, nullptr);
            setStructured(nullptr, nullptr);
        }
        if (library != nullptr) {
            dlclose(library);
        }
    }
    int messages() const { return count; }
    const std::string &first() const { return firstMessage; }
#endif
    HostXmlErrorHandlers(const HostXmlErrorHandlers &) = delete;
    HostXmlErrorHandlers &operator=(const HostXmlErrorHandlers &) = delete;

#ifndef _WIN32
private:
    using GenericHandler = void (*)(void *context, const char *message, ...);
    using StructuredHandler = void (*)(void *context, void *error);
    using SetGeneric = void (*)(void *context, GenericHandler handler);
    using SetStructured = void (*)(void *context, StructuredHandler handler);

    void heard(const char *message) {
        if (count++ == 0) {
            firstMessage = message != nullptr ? message : "";
        }
    }
    static void onGeneric(void *context, const char *message, ...) {
        static_cast<HostXmlErrorHandlers *>(context)->heard(message);
    }
    // The error record's message is the library's business; that one arrived is enough.
    static void onStructured(void *context, void * /*error*/) {
        static_cast<HostXmlErrorHandlers *>(context)->heard("(a structured error)");
    }

    void *library = nullptr;
    SetGeneric setGeneric = nullptr;
    SetStructured setStructured = nullptr;
    int count = 0;
    std::string firstMessage;
#endif
};

}  // namespace pellar::test
