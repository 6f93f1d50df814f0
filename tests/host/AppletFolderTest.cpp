/*
 * Checks how AppletFolder maps the Windows path an applet names to a path below a folder on the
 * host, and which paths it refuses. One table drives the test: the same object resolves each row,
 * and the result is held against a host path or a refusal.
 */
#include <gtest/gtest.h>

#include "peers/AppletFolder.h"

namespace pellar::host {
namespace {

TEST(AppletFolder, MapsPathsBelowTheAppletDirectoryAndRefusesOthers) {
    const std::filesystem::path folder = "/samples/Pellview";
    AppletFolder applet(u"C:\\Program Files\\Zorvex\\Pellview", folder);
    // Pellview2 begins with the same letters as Pellview but is another directory, so comparing
    // plain text prefixes would not do. Climbing is judged by where it ends: x\..\resource stays
    // inside, resource\..\..\Pellview2 does not.
    struct Case {
        const char16_t *path;
        const char *expected;  // null: refused
    } cases[] = {
        {u"C:\\Program Files\\Zorvex\\Pellview\\resource\\Dictionary", "/samples/Pellview/resource/Dictionary"},
        {u"C:\\Program Files\\Zorvex\\Pellview\\\\resource\\Dictionary", "/samples/Pellview/resource/Dictionary"},
        {u"c:/program files/zorvex/PELLVIEW/resource/./Dictionary/", "/samples/Pellview/resource/Dictionary"},
        {u"C:\\Program Files\\Zorvex\\Pellview\\x\\..\\resource", "/samples/Pellview/resource"},
        {u"C:\\Program Files\\Zorvex\\Pellview", "/samples/Pellview"},
        {u"C:\\Program Files\\Zorvex\\Pellview\\..\\Other\\resource", nullptr},
        {u"C:\\Program Files\\Zorvex\\Pellview\\resource\\..\\..\\Pellview2", nullptr},
        {u"C:\\Program Files\\Zorvex\\Pellview2\\resource", nullptr},
        {u"C:\\Program Files\\Zorvex", nullptr},
        {u"\\resource\\Dictionary", nullptr},
        {u"", nullptr},
        {u"..\\..\\etc", nullptr},
        {u"C:\\Program Files\\Zorvex\\Pellview\\D:\\secret", nullptr},
    };
    for (const auto &c : cases) {
        auto resolved = applet.resolve(c.path);
        if (c.expected == nullptr) {
            // The streamed part runs only when the expectation fails, that is, when resolved holds
            // a path, so an empty result is not dereferenced.
            EXPECT_FALSE(resolved) << resolved->string();
        } else {
            ASSERT_TRUE(resolved) << c.expected;
            // Normalising both sides forgives doubled separators and "." segments in the result,
            // but a trailing separator would still make the paths differ.
            EXPECT_EQ(resolved->lexically_normal(), std::filesystem::path(c.expected).lexically_normal());
        }
    }
}

}  // namespace
}  // namespace pellar::host
