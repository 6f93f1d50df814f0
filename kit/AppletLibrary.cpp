#include "kit/AppletLibrary.h"

#include <system_error>
#include <utility>

#include "kit/Utf.h"

namespace pellar::kit {

std::unique_ptr<AppletLibrary> AppletLibrary::load(const std::filesystem::path &file, std::string &error) {
    return load(file, file, error);
}

std::unique_ptr<AppletLibrary> AppletLibrary::load(const std::filesystem::path &file,
                                                   const std::filesystem::path &shownAs, std::string &error) {
    const std::string shown = pathToUtf8(shownAs);
    std::error_code status;
    if (!std::filesystem::is_regular_file(file, status)) {
        error = "cannot load the applet library " + shown + ": no such file";
        return nullptr;
    }
    std::string reason;
    auto loaded = DynamicLibrary::open(file, reason);
    if (!loaded) {
        error = "cannot load the applet library " + shown + ": " + reason;
        return nullptr;
    }
    std::string missing;
    int absent = 0;
    for (const char *name : {"initialize", "processMessage", "finalize"}) {
        if (loaded->function(name) == nullptr) {
            missing += (missing.empty() ? "" : " and ") + std::string(name);
            ++absent;
        }
    }
    if (absent == 3) {
        error = "the library " + shown + " exports none of initialize, processMessage and finalize: it is no applet";
        return nullptr;
    }
    if (absent > 0) {
        error = "the applet library " + shown + " lacks " + missing +
                " (an applet exports initialize, processMessage and finalize)";
        return nullptr;
    }
    std::unique_ptr<AppletLibrary> applet(new AppletLibrary);
    applet->initialize = reinterpret_cast<InitializeFunction>(loaded->function("initialize"));
    applet->processMessage = reinterpret_cast<ProcessMessageFunction>(loaded->function("processMessage"));
    applet->finalize = reinterpret_cast<FinalizeFunction>(loaded->function("finalize"));
    applet->library = std::move(loaded);
    return applet;
}

}  // namespace pellar::kit
