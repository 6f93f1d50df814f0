// The platform-neutral path rules against the shell's own PathAppendW and
// PathFindFileNameW, over one table of cases: where the rule layer stands in for the
// shell (on every platform without it), it must give what the shell gives.

#include <shlwapi.h>
#include <string>
#include <vector>
#include <windows.h>

#include <gtest/gtest.h>

#include "kit/Utf.h"
#include "platform/PathFunctions.h"

namespace pellar {
namespace {

std::u16string longName(std::size_t length) { return std::u16string(length, u'd'); }

struct AppendResult {
    bool appended;
    std::u16string path;
};

AppendResult shellAppend(const std::u16string &path, const std::u16string &more) {
    std::vector<wchar_t> buffer(std::max<std::size_t>(path.size() + more.size() + 11, MAX_PATH), L'\0');
    std::copy(path.begin(), path.end(), buffer.begin());
    const BOOL appended = PathAppendW(buffer.data(), reinterpret_cast<const wchar_t *>(more.c_str()));
    return {appended != FALSE, std::u16string(reinterpret_cast<const char16_t *>(buffer.data()))};
}

AppendResult ruleAppend(const std::u16string &path, const std::u16string &more) {
    std::u16string joined = path;
    const bool appended = pathAppendRule(joined, more);
    return {appended, joined};
}

struct AppendCase {
    std::u16string path;
    std::u16string more;
};

// Not in this table: steps on which shell implementations differ from the documented
// reading that the rule takes (a trailing ".", leading ".." of a relative path, names
// that begin with "..", ".." at a UNC share); PathFunctionsTest holds the rule to the
// documented reading there.
const std::vector<AppendCase> &appendCases() {
    static const std::vector<AppendCase> cases{
        {u"C:\\Apps\\Pellview", u"resource"},
        {u"C:\\Apps\\Pellview\\", u"resource"},
        {u"C:\\Apps\\Pellview\\", u"\\resource"},
        {u"C:\\Apps\\Pellview\\resource", u"Dictionary"},
        {u"C:\\Apps", u"resource\\"},
        {u"C:\\Apps\\", u"\\"},
        {u"C:\\Apps\\Pellview", u".."},
        {u"C:\\Apps\\Pellview", u".\\"},
        {u"C:\\Apps\\Pellview", u"..\\"},
        {u"C:\\Apps\\Pellview", u"..\\Other\\.\\resource"},
        {u"C:\\Apps\\.\\Old\\..\\Pellview", u"resource"},
        {u"C:\\Apps", u"b\\.."},
        {u"C:\\", u"..\\..\\x"},
        {u"C:\\Apps", u".."},
        {u"C:\\", u".."},
        {u"C:", u"resource"},
        {u"C:", u".."},
        {u"a\\b", u"..\\..\\c"},
        {u"C:\\Apps", u"D:\\Other"},
        {u"C:\\Apps", u"\\\\server\\share"},
        {u"C:\\Apps\\\\Pellview", u"x"},
        {u"C:\\Apps", u"x..\\y."},
        {u"C:\\Apps", u".x"},
        {u"relative\\dir", u"resource"},
        {u"", u"resource"},
        {u"C:\\Apps\\.\\Pellview", u""},
        {u"C:\\" + longName(250), u"resource"},
        {u"C:\\" + longName(250), u"resources"},
        {u"C:\\" + longName(300), u"x"},
    };
    return cases;
}

TEST(ShellPathRule, AppendGivesWhatTheShellGives) {
    for (const AppendCase &c : appendCases()) {
        const AppendResult shell = shellAppend(c.path, c.more);
        const AppendResult rule = ruleAppend(c.path, c.more);
        const std::string what = kit::toUtf8(c.path) + " + " + kit::toUtf8(c.more);
        EXPECT_EQ(rule.appended, shell.appended) << what;
        EXPECT_EQ(rule.path, shell.path) << what;
    }
}

TEST(ShellPathRule, AppendPathIsTheShellsJoin) {
    // appendPath on Windows is the shell's function itself, with its own refusals.
    for (const AppendCase &c : appendCases()) {
        std::u16string path = c.path;
        const bool appended = appendPath(path, c.more);
        if (c.path.empty() || c.more.empty()) {
            EXPECT_FALSE(appended);
            EXPECT_EQ(path, c.path);
            continue;
        }
        const AppendResult shell = shellAppend(c.path, c.more);
        EXPECT_EQ(appended, shell.appended) << kit::toUtf8(c.path);
        EXPECT_EQ(path, shell.path) << kit::toUtf8(c.path);
    }
}

TEST(ShellPathRule, FileNameIsWhereTheShellFindsIt) {
    for (const std::u16string path :
         {u"C:\\Apps\\Pellview", u"C:\\Apps\\Pellview\\", u"C:\\Apps\\Pellview\\\\", u"/opt/apps/Pellview",
          u"/opt/apps/Pellview/", u"C:Pellview", u"C:", u"C:\\", u"Pellview", u"\\", u"", u"\\\\server\\share",
          u"a/b\\c", u"dir\\name.ext", u"C:\\Apps\\Pellview\\."}) {
        const auto *start = reinterpret_cast<const wchar_t *>(path.c_str());
        const std::u16string shell(reinterpret_cast<const char16_t *>(PathFindFileNameW(start)));
        EXPECT_EQ(pathFindFileNameRule(path), shell) << kit::toUtf8(path);
        std::u16string output = u"stale";
        EXPECT_TRUE(getFileName(path, output));
        EXPECT_EQ(output, shell) << kit::toUtf8(path);
    }
}

}  // namespace
}  // namespace pellar
