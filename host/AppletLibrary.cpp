/*
 * Loads the applet library by absolute path and resolves the entry points the host calls. A file
 * check comes first, then the system load, then the export check, and only then is the object
 * built; each failure returns null with one sentence in the error text.
 */
#include "AppletLibrary.h"

#include <system_error>

#include "FileProblem.h"
#include "Utf.h"

namespace pellar::host {

std::unique_ptr<AppletLibrary> AppletLibrary::load(const std::filesystem::path &file, std::string &error) {
    std::string shown = pathToUtf8(file);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = "cannot load the applet library " + shown + ": " + FileProblem::whyUnreadable(file);
        return nullptr;
    }
    // A name without a folder would send the system loader searching its own paths
    // for a library of that name; the host loads the file it was given.
    std::filesystem::path absolute = std::filesystem::absolute(file, ec);
    std::string reason;
    auto library = DynamicLibrary::open(ec ? file : absolute, reason);
    if (!library) {
        error = "cannot load the applet library " + shown + ": " + reason;
        return nullptr;
    }
    // The three names are looked up before failing, so one message lists each gap: a library with
    // only processMessage reports "initialize, finalize".
    std::string missing;
    for (const char *name : {"initialize", "processMessage", "finalize"}) {
        if (library->function(name) == nullptr) {
            missing += (missing.empty() ? "" : ", ") + std::string(name);
        }
    }
    if (!missing.empty()) {
        error = "the applet library " + shown + " does not export " + missing +
                " (an applet exports initialize, processMessage and finalize)";
        return nullptr;
    }
    auto applet = std::unique_ptr<AppletLibrary>(new AppletLibrary);
    applet->initialize = reinterpret_cast<InitializeFunction>(library->function("initialize"));
    applet->processMessage = reinterpret_cast<ProcessMessageFunction>(library->function("processMessage"));
    applet->finalize = reinterpret_cast<FinalizeFunction>(library->function("finalize"));
    // The move comes last because it empties the local pointer that the lookups above go through.
    // The object then holds the library beside the pointers into it.
    applet->library_ = std::move(library);
    return applet;
}

}  // namespace pellar::host
