/*
 * Checks how UTF-16 Windows paths are joined, how their last component is found and which of them
 * count as being on a local drive. Joins and file names are tables of rows fed to parameterized
 * tests, each row giving the input and the exact result. The joining rows are split in two: the
 * first table must hold both for appendPath and for pathAppendRule, the second for the rule alone.
 * A separate test covers empty texts, which the rule accepts and appendPath refuses.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/PathFunctions.h"

namespace pellar {
namespace {

// One join: path and part go in, expected is what the path holds afterwards, and appended is the
// returned flag. A refused join still has an expected path, since an empty part leaves the path
// alone while an overlong result empties it.
struct AppendCase {
    // Becomes the last part of the test's name, so it must be unique within its table and use only
    // letters, digits and underscores.
    const char *what;
    std::u16string path;
    std::u16string part;
    std::u16string expected;
    bool appended;
};

// Long enough that the joined text lands exactly on, or one past, the classic limit.
const std::u16string longDirectory = u"C:\\" + std::u16string(classicPathLimit - 3 - 9, u'd');  // 250 characters

class AppendPathTest : public ::testing::TestWithParam<AppendCase> {};

TEST_P(AppendPathTest, JoinsByTheShellRule) {
    const AppendCase &row = GetParam();
    // A copy, because the join works in place and the row is needed again for the rule below.
    std::u16string path = row.path;
    EXPECT_EQ(appendPath(path, row.part), row.appended);
    EXPECT_EQ(path, row.expected);

    // Where the platform's own function is used, our rule must still agree with it.
    if (!row.path.empty() && !row.part.empty()) {
        // Rows with an empty text are left out here: appendPath returns false for them, but the
        // rule returns true.
        std::u16string byRule = row.path;
        EXPECT_EQ(pathAppendRule(byRule, row.part), row.appended);
        EXPECT_EQ(byRule, row.expected);
    }
}

// In stepsInsidePart, ".." removes Pellview, Other is added, "." vanishes and resource follows,
// giving C:\Apps\Other\resource. A part with its own drive or share replaces the path altogether.
// For the limit rows, longDirectory is 9 characters short of classicPathLimit: a backslash and
// "resource" add exactly 9 and fit, while "resources" adds 10 and is refused with the path
// emptied.
INSTANTIATE_TEST_SUITE_P(
    Table, AppendPathTest,
    ::testing::Values(
        AppendCase{"plain", u"C:\\Apps\\Pellview", u"resource", u"C:\\Apps\\Pellview\\resource", true},
        AppendCase{"trailingBackslash", u"C:\\Apps\\Pellview\\", u"resource", u"C:\\Apps\\Pellview\\resource", true},
        AppendCase{"leadingBackslashesOfPart", u"C:\\Apps\\Pellview\\", u"\\resource", u"C:\\Apps\\Pellview\\resource",
                   true},
        AppendCase{"partKeepsItsTrailingBackslash", u"C:\\Apps", u"resource\\", u"C:\\Apps\\resource\\", true},
        AppendCase{"partOfABackslashOnly", u"C:\\Apps\\", u"\\", u"C:\\Apps\\", true},
        AppendCase{"dotDot", u"C:\\Apps\\Pellview", u"..", u"C:\\Apps", true},
        AppendCase{"stepsInsidePart", u"C:\\Apps\\Pellview", u"..\\Other\\.\\resource", u"C:\\Apps\\Other\\resource",
                   true},
        AppendCase{"stepsInsidePath", u"C:\\Apps\\.\\Old\\..\\Pellview", u"resource", u"C:\\Apps\\Pellview\\resource",
                   true},
        AppendCase{"dotDotStopsAtDriveRoot", u"C:\\", u"..\\..\\x", u"C:\\x", true},
        AppendCase{"dotDotToDriveRoot", u"C:\\Apps", u"..", u"C:\\", true},
        AppendCase{"bareDrive", u"C:", u"resource", u"C:\\resource", true},
        AppendCase{"driveInPartReplaces", u"C:\\Apps", u"D:\\Other", u"D:\\Other", true},
        AppendCase{"uncPartReplaces", u"C:\\Apps", u"\\\\server\\share", u"\\\\server\\share", true},
        AppendCase{"doubledBackslashInPathKept", u"C:\\Apps\\\\Pellview", u"x", u"C:\\Apps\\\\Pellview\\x", true},
        AppendCase{"emptyPath", u"", u"resource", u"", false},
        AppendCase{"emptyPart", u"C:\\Apps", u"", u"C:\\Apps", false}, AppendCase{"bothEmpty", u"", u"", u"", false},
        AppendCase{"joinedAtTheLimit", longDirectory, u"resource", longDirectory + u"\\resource", true},
        AppendCase{"joinedOverTheLimitEmptiesThePath", longDirectory, u"resources", u"", false},
        AppendCase{"pathAlreadyOverTheLimit", u"C:\\" + std::u16string(300, u'd'), u"x", u"", false}),
    [](const ::testing::TestParamInfo<AppendCase> &row) { return std::string(row.param.what); });

// Cases on which implementations of the shell functions are known to differ; our rule
// takes the documented reading, so these hold for the rule alone.
class PathAppendRuleTest : public ::testing::TestWithParam<AppendCase> {};

TEST_P(PathAppendRuleTest, ResolvesStepsAsDocumented) {
    const AppendCase &row = GetParam();
    std::u16string path = row.path;
    EXPECT_EQ(pathAppendRule(path, row.part), row.appended);
    EXPECT_EQ(path, row.expected);
}

// Only a whole component of "." or ".." is a step, so "..x" and ".y" stay as names. In the share
// row the first ".." removes Kiosk and the second finds nothing left to remove, because the server
// and share together form the root.
INSTANTIATE_TEST_SUITE_P(
    Table, PathAppendRuleTest,
    ::testing::Values(AppendCase{"trailingDotStep", u"C:\\Apps\\Pellview", u".", u"C:\\Apps\\Pellview", true},
                      // The documented example: leading steps of a relative path are stripped.
                      AppendCase{"relativePathClimbingOutIsRooted", u"..\\path1\\path2", u"path3",
                                 u"\\path1\\path2\\path3", true},
                      AppendCase{"relativePathClimbingToItsStart", u"a", u"..", u"\\", true},
                      AppendCase{"dotNamesAreNotSteps", u"C:\\Apps", u"..x\\.y", u"C:\\Apps\\..x\\.y", true},
                      // ".." stops at a network share's root, which keeps its separator.
                      AppendCase{"dotDotStopsAtShareRoot", u"\\\\srv\\share\\Kiosk\\..\\..", u"resource",
                                 u"\\\\srv\\share\\resource", true}),
    [](const ::testing::TestParamInfo<AppendCase> &row) { return std::string(row.param.what); });

TEST(PathAppendRuleEmptyTest, AcceptsEmptyTextsAsTheShellDoes) {
    std::u16string path;
    EXPECT_TRUE(pathAppendRule(path, u"resource"));
    EXPECT_EQ(path, u"resource");

    // Even with nothing to append, the steps already inside the path are resolved.
    path = u"C:\\Apps\\.\\Pellview";
    EXPECT_TRUE(pathAppendRule(path, u""));
    EXPECT_EQ(path, u"C:\\Apps\\Pellview");
}

struct FileNameCase {
    const char *what;
    std::u16string path;
    std::u16string expected;
};

class GetFileNameTest : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(GetFileNameTest, FindsTheLastComponent) {
    const FileNameCase &row = GetParam();
    // Filled beforehand to show that the output is replaced; the empty path also returns true and
    // leaves an empty name.
    std::u16string output = u"stale";
    EXPECT_TRUE(getFileName(row.path, output));
    EXPECT_EQ(output, row.expected);
}

// A backslash, slash or colon starts a new name only when something other than a slash or
// backslash follows it. So "C:Pellview" gives Pellview, trailing separators stay with the name
// before them, and "C:", "C:\" and a single backslash come back whole.
INSTANTIATE_TEST_SUITE_P(
    Table, GetFileNameTest,
    ::testing::Values(FileNameCase{"directory", u"C:\\Apps\\Pellview", u"Pellview"},
                      FileNameCase{"trailingBackslashStays", u"C:\\Apps\\Pellview\\", u"Pellview\\"},
                      FileNameCase{"twoTrailingBackslashesStay", u"C:\\Apps\\Pellview\\\\", u"Pellview\\\\"},
                      FileNameCase{"forwardSlashes", u"/opt/apps/Pellview", u"Pellview"},
                      FileNameCase{"trailingSlashStays", u"/opt/apps/Pellview/", u"Pellview/"},
                      FileNameCase{"afterDrive", u"C:Pellview", u"Pellview"}, FileNameCase{"bareDrive", u"C:", u"C:"},
                      FileNameCase{"driveRoot", u"C:\\", u"C:\\"},
                      FileNameCase{"noSeparator", u"Pellview", u"Pellview"},
                      FileNameCase{"separatorOnly", u"\\", u"\\"}, FileNameCase{"empty", u"", u""}),
    [](const ::testing::TestParamInfo<FileNameCase> &row) { return std::string(row.param.what); });

TEST(NamesLocalDriveTest, RefusesSharesDevicesAndDriveRelativePaths) {
    const struct {
        std::u16string path;
        bool local;
    } cases[] = {
        {u"C:\\Apps\\Pellview\\config.xml", true},
        {u"c:/Apps/config.xml", true},
        {u"Z:\\", true},
        {u"config.xml", true},
        {u"resource\\config.xml", true},
        {u"\\Apps\\config.xml", true},
        {u"\\\\host\\share\\c.xml", false},
        {u"//host/share/c.xml", false},
        {u"\\/host\\share", false},
        {u"\\\\?\\C:\\Apps\\config.xml", false},
        {u"\\\\?\\UNC\\host\\share\\c.xml", false},
        {u"\\\\.\\C:\\Apps\\config.xml", false},
        {u"\\\\.\\pipe\\name", false},
        {u"\\??\\UNC\\host\\share\\c.xml", false},
        {u"C:config.xml", false},
        {u"C:", false},
        {std::u16string(u"\\\\host\\share\0C:\\x", 17), false},
        {std::u16string(u"C:\\x\0\\\\host", 11), true},
    };
    for (const auto &c : cases) {
        // Each unit is narrowed to one byte for the message, which is enough because the rows are
        // plain ASCII.
        EXPECT_EQ(namesLocalDrive(c.path), c.local) << std::string(c.path.begin(), c.path.end());
    }
}

}  // namespace
}  // namespace pellar
