// The built library exports exactly its three entry points. Read from the file itself,
// not through the loader: a symbol that leaks out (a template instantiation of the
// standard library, a helper without hidden visibility) could be bound by a host or by
// another plug-in in its place.

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "kit/LibraryExports.h"

namespace {

using pellar::kit::libraryExports;

TEST(BoundarySymbols, ExactlyTheThreeEntryPointsAreExported) {
    const std::set<std::string> expected{"finalize", "initialize", "processMessage"};
    EXPECT_EQ(libraryExports(std::filesystem::path(PELLAR_LIBRARY_PATH)), expected);
}

TEST(BoundarySymbols, ReaderSeesWhatALeakingModuleExports) {
    // The reader itself must notice leaked symbols, or the test above proves nothing.
    // This test program is such a module: it exports the standard library's template
    // instantiations that it uses, as weak symbols.
#ifdef __linux__
    const std::set<std::string> leaked = libraryExports(std::filesystem::path("/proc/self/exe"));
    EXPECT_TRUE(
        std::any_of(leaked.begin(), leaked.end(), [](const std::string &name) { return name.rfind("_ZNSt", 0) == 0; }));
#endif
    EXPECT_THROW(libraryExports(pellar::kit::ImageBytes{'M', 'Z', 0, 0}), std::runtime_error);
    EXPECT_THROW(libraryExports(pellar::kit::ImageBytes{0x7f, 'E', 'L', 'F'}), std::runtime_error);
}

}  // namespace
