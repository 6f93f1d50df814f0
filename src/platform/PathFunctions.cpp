#include "platform/PathFunctions.h"

#include <string_view>
#include <utility>
#include <vector>

namespace pellar {

namespace {

constexpr char16_t backslash = u'\\';

bool isUncPath(std::u16string_view path) { return path.size() >= 2 && path[0] == backslash && path[1] == backslash; }

// The shell counts a path as absolute when it starts at a root backslash or names a
// drive; "C:file" (drive-relative) is absolute in this sense too.
bool isAbsolutePath(std::u16string_view path) {
    return !path.empty() && (path[0] == backslash || (path.size() >= 2 && path[1] == u':'));
}

std::size_t nextBackslash(std::u16string_view path, std::size_t from) {
    const std::size_t found = path.find(backslash, from);
    return found == std::u16string_view::npos ? path.size() : found;
}

// Length of the part of path that ".." can never remove, its separator included:
// "\\\\server\\share\\", "C:\\", "C:", "\\", or nothing for a relative path.
std::size_t rootLength(std::u16string_view path) {
    if (isUncPath(path)) {
        const std::size_t serverEnd = nextBackslash(path, 2);
        if (serverEnd == path.size()) {
            return serverEnd;
        }
        const std::size_t shareEnd = nextBackslash(path, serverEnd + 1);
        return shareEnd == path.size() ? shareEnd : shareEnd + 1;
    }
    if (path.size() >= 2 && path[1] == u':') {
        return path.size() >= 3 && path[2] == backslash ? 3 : 2;
    }
    return !path.empty() && path[0] == backslash ? 1 : 0;
}

}  // namespace

std::u16string pathCanonicalizeRule(const std::u16string &path) {
    if (path.empty()) {
        return u"\\";
    }
    const std::u16string_view whole(path);
    const std::size_t rootEnd = rootLength(whole);
    std::u16string root(whole.substr(0, rootEnd));
    const std::u16string_view rest = whole.substr(rootEnd);

    std::vector<std::u16string_view> kept;
    bool trailingSeparator = false;
    std::size_t start = 0;
    while (start < rest.size()) {
        const std::size_t end = nextBackslash(rest, start);
        const std::u16string_view component = rest.substr(start, end - start);
        trailingSeparator = end + 1 == rest.size();
        if (component == u"..") {
            if (!kept.empty()) {
                kept.pop_back();
            }
            // A relative path that climbs to its start is rooted there, as the shell does.
            if (kept.empty() && root.empty()) {
                root = u"\\";
            }
        } else if (component != u".") {
            kept.push_back(component);
        }
        start = end + 1;
    }

    std::u16string result = std::move(root);
    for (std::size_t index = 0; index < kept.size(); ++index) {
        if (index > 0) {
            result += backslash;
        }
        result += kept[index];
    }
    if (trailingSeparator && !kept.empty()) {
        result += backslash;
    }
    if (result.empty()) {
        return u"\\";
    }
    // A bare drive is given its root.
    if (result.size() == 2 && result[1] == u':') {
        result += backslash;
    }
    return result;
}

bool pathAppendRule(std::u16string &path, const std::u16string &more) {
    std::u16string_view part(more);
    if (!isUncPath(part)) {
        while (!part.empty() && part.front() == backslash) {
            part.remove_prefix(1);
        }
    }

    std::u16string joined;
    if (part.empty()) {
        joined = path;
    } else if (path.empty() || isAbsolutePath(part)) {
        joined = part;
    } else {
        joined = path;
        if (joined.back() != backslash) {
            joined += backslash;
        }
        joined += part;
    }

    if (joined.size() > classicPathLimit) {
        path.clear();
        return false;
    }
    std::u16string canonical = pathCanonicalizeRule(joined);
    if (canonical.size() > classicPathLimit) {
        path.clear();
        return false;
    }
    path = std::move(canonical);
    return true;
}

std::u16string pathFindFileNameRule(const std::u16string &path) {
    std::size_t nameStart = 0;
    for (std::size_t index = 0; index + 1 < path.size(); ++index) {
        const char16_t current = path[index];
        const char16_t following = path[index + 1];
        const bool separator = current == backslash || current == u'/' || current == u':';
        if (separator && following != backslash && following != u'/') {
            nameStart = index + 1;
        }
    }
    return path.substr(nameStart);
}

// Windows has the shell's own functions, in windows/.
#ifndef _WIN32

bool appendPath(std::u16string &path, const std::u16string &part) {
    if (path.empty() || part.empty()) {
        return false;
    }
    // The join works on a scratch copy, and whatever it left there becomes the path,
    // whether or not it reported success.
    std::u16string scratch = path;
    const bool appended = pathAppendRule(scratch, part);
    path = std::move(scratch);
    return appended;
}

bool getFileName(const std::u16string &path, std::u16string &output) {
    output = pathFindFileNameRule(path);
    return true;
}

#endif

namespace {

bool isSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool isDriveLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

}  // namespace

bool namesLocalDrive(std::u16string_view path) {
    path = path.substr(0, path.find(u'\0'));
    if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        return false;  // UNC, "\\?\" and "\\.\"
    }
    if (path.size() >= 4 && isSeparator(path[0]) && path[1] == u'?' && path[2] == u'?' && isSeparator(path[3])) {
        return false;  // the object manager's "\??\"
    }
    if (path.size() >= 2 && isDriveLetter(path[0]) && path[1] == u':') {
        return path.size() > 2 && isSeparator(path[2]);
    }
    return true;
}

}  // namespace pellar
