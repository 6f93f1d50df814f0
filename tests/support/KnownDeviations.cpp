/*
 * Finds out at run time whether the process runs under wine, and accepts a listed deviation only
 * there. The one probe is an export looked up in ntdll, and runsUnderWine, testPlatform and
 * accepts all rest on it. In a build for another platform the probe is left out and accepts
 * answers false.
 */
#include "KnownDeviations.h"

#include <iostream>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace pellar::test {

namespace {

#ifdef _WIN32
using WineVersion = const char *(*)();

WineVersion wineVersionFunction() {
    // GetModuleHandleW adds no reference to the module, so there is no handle to release
    // afterwards.
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) {
        return nullptr;
    }
    // GetProcAddress gives null when the export is absent, and the casts keep it null, so callers
    // read null as "not wine".
    return reinterpret_cast<WineVersion>(reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "wine_get_version")));
}
#endif

// Says once, before the first test, where the test program runs.
class PlatformReport : public ::testing::Environment {
public:
    // GoogleTest sets up global environments once, ahead of the first test.
    void SetUp() override { std::cout << "[ platform ] the tests run on " << testPlatform() << std::endl; }
};

// Registered with every test program that links this file's users.
const ::testing::Environment *const platformReport = ::testing::AddGlobalTestEnvironment(new PlatformReport);

}  // namespace

const char *nameOf(KnownDeviation deviation) {
    switch (deviation) {
        case KnownDeviation::limitPropertiesRefused:
            return "limitPropertiesRefused";
        case KnownDeviation::documentTypeProhibitionIgnored:
            return "documentTypeProhibitionIgnored";
        case KnownDeviation::unboundPrefixParses:
            return "unboundPrefixParses";
        case KnownDeviation::defaultNamespaceItemFails:
            return "defaultNamespaceItemFails";
        case KnownDeviation::serialisationIndented:
            return "serialisationIndented";
    }
    // Reached only by a value outside the enumerators; a new deviation needs its own case above,
    // or it prints as this.
    return "unknown";
}

bool runsUnderWine() {
#ifdef _WIN32
    return wineVersionFunction() != nullptr;
#else
    return false;
#endif
}

std::string testPlatform() {
#ifdef _WIN32
    if (const WineVersion version = wineVersionFunction()) {
        return std::string("wine ") + version();
    }
    return "Windows";
#else
    return "Linux";
#endif
}

bool accepts(KnownDeviation deviation) {
    if (!runsUnderWine()) {
        return false;
    }
    std::cout << "[ known deviation of wine ] " << nameOf(deviation) << std::endl;
    ::testing::Test::RecordProperty("knownDeviation", nameOf(deviation));
    return true;
}

}  // namespace pellar::test
