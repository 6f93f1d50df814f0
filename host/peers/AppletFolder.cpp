#include "peers/AppletFolder.h"

#include <utility>
#include <vector>

#include "kit/Utf.h"

namespace pellar::host {
namespace {

// The steps of a path with "." dropped and ".." resolved; nothing when ".." would
// climb above the path's first step.
std::optional<std::vector<std::u16string>> steps(std::u16string_view path) {
    std::vector<std::u16string> out;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of(u"\\/", start);
        if (end == std::u16string_view::npos) {
            end = path.size();
        }
        std::u16string_view step = path.substr(start, end - start);
        if (step == u"..") {
            if (out.empty()) {
                return std::nullopt;
            }
            out.pop_back();
        } else if (!step.empty() && step != u".") {
            out.emplace_back(step);
        }
        start = end + 1;
    }
    return out;
}

char16_t folded(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c; }

bool sameStep(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (folded(a[i]) != folded(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

AppletFolder::AppletFolder(std::u16string dir, std::filesystem::path onDisk)
    : installDir(std::move(dir)), folder(std::move(onDisk)) {}

std::optional<std::filesystem::path> AppletFolder::resolve(std::u16string_view appletPath) const {
    auto base = steps(installDir);
    auto path = steps(appletPath);
    if (!base || !path || path->size() < base->size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < base->size(); ++i) {
        if (!sameStep((*base)[i], (*path)[i])) {
            return std::nullopt;
        }
    }
    std::filesystem::path out = folder;
    for (std::size_t i = base->size(); i < path->size(); ++i) {
        // A drive or stream name below the directory would leave it on some systems.
        if ((*path)[i].find(u':') != std::u16string::npos) {
            return std::nullopt;
        }
        out /= kit::pathFromUtf16((*path)[i]);
    }
    return out;
}

}  // namespace pellar::host
