#include "kit/PrivateAppletCopy.h"

#include <system_error>

#include "kit/DynamicLibrary.h"

namespace pellar::kit {

namespace {

// The copy in a folder of its own, named as the folder is, with the library's own
// extension (the platform loaders look at it): no two copies of parallel programs share
// a name, which a loader might take for a module it has loaded already.
std::filesystem::path makePrivateCopy(const std::filesystem::path &library, const TemporaryFolder &folder,
                                      std::string &error) {
    if (!folder.made()) {
        error = "cannot make a temporary folder in " + folder.path().string();
        return {};
    }
    std::filesystem::path copy = folder.file(folder.name() + library.extension().string());
    std::error_code status;
    if (!std::filesystem::copy_file(library, copy, std::filesystem::copy_options::none, status)) {
        error = std::filesystem::exists(library) ? "cannot copy " + library.string() + ": " + status.message()
                                                 : "library not found: " + library.string();
        return {};
    }
    return copy;
}

}  // namespace

PrivateAppletCopy::PrivateAppletCopy(const std::filesystem::path &library)
    : folder(std::make_unique<TemporaryFolder>("copy")) {
    copy = makePrivateCopy(library, *folder, failure);
    if (copy.empty()) {
        return;
    }
    applet = AppletLibrary::load(copy, library, failure);
    if (applet != nullptr) {
        initialize = applet->initialize;
        processMessage = applet->processMessage;
        finalize = applet->finalize;
    }
}

PrivateAppletCopy::~PrivateAppletCopy() { unload(); }

bool PrivateAppletCopy::unload() {
    bool gone = true;
    if (applet != nullptr) {
        applet.reset();
        gone = !DynamicLibrary::isLoaded(copy);
    }
    initialize = nullptr;
    processMessage = nullptr;
    finalize = nullptr;
    folder.reset();  // the copy with it
    copy.clear();
    return gone;
}

}  // namespace pellar::kit
