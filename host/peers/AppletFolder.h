// Where the applet's files lie. The applet is told an install directory in the
// container's own form (a Windows path, "C:\...\Pellview") and builds paths below it
// with backslashes; the host keeps the real files in a folder of its own. This maps
// the one to the other and refuses every path that does not lie below the applet's
// directory, so a path in a message can never make the host read elsewhere.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace pellar::host {

class AppletFolder {
public:
    AppletFolder(std::u16string dir, std::filesystem::path onDisk);

    const std::u16string &appletDir() const { return installDir; }

    // The place on disk of a path the applet built below its directory. "\" and "/"
    // both separate, empty and "." steps are dropped, ".." steps are resolved, and the
    // directory part is compared without regard to ASCII letter case, as the
    // container's file system does. Nothing when the path lies outside the directory.
    std::optional<std::filesystem::path> resolve(std::u16string_view appletPath) const;

private:
    std::u16string installDir;
    std::filesystem::path folder;
};

}  // namespace pellar::host
