#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pellar {

// Joins part to path with the Windows shell's path-append rule: exactly one backslash
// between the two, "." and ".." steps resolved. False, with the path unchanged, when
// either is empty. Otherwise the path receives what the rule produced, also when the
// rule reports failure (a result over the classic 259-character limit: the path is
// then empty), and the result is the rule's.
bool appendPath(std::u16string &path, const std::u16string &part);

// The last component of path as the Windows shell finds a file name: a trailing
// backslash stays with the name ("C:\\Apps\\Pellview\\" gives "Pellview\\"). Always true.
bool getFileName(const std::u16string &path, std::u16string &output);

// The platform-neutral forms of the two shell rules, used on every platform that has
// no shell path functions, and kept on the others so that both can be compared.
//
// pathAppendRule follows the shell's append: leading backslashes of more are dropped
// (unless more is a UNC path), an absolute more replaces the path, otherwise the two
// are joined with one backslash, and the result is canonicalised. It reports failure,
// and empties the path, when the joined text would not fit the classic limit of 259
// characters. Unlike appendPath it accepts empty texts, as the shell does.
bool pathAppendRule(std::u16string &path, const std::u16string &more);

// The file-name part of path: the text after the last "\\", "/" or ":" that is
// followed by a character other than "\\" or "/"; the whole path when there is none.
std::u16string pathFindFileNameRule(const std::u16string &path);

// The shell's canonical form of a path: "." steps dropped, each ".." removes the
// component before it but never the root ("C:\\", "\\", "\\\\server\\share").
std::u16string pathCanonicalizeRule(const std::u16string &path);

// Whether path (taken up to its first NUL) may be opened as a file on a local drive.
// False for the forms that the Windows file system reads elsewhere: a UNC path
// ("\\\\host\\share", also with "/"), which connects to a file share with the user's
// credentials; the device and object forms ("\\\\?\\", "\\\\.\\", "\\??\\"), which reach
// any device or share; and a drive-relative path ("C:foo"), read against a current
// folder the path does not show. Checked before anything opens the path.
bool namesLocalDrive(std::u16string_view path);

// The classic path limit of the shell functions, terminator excluded.
inline constexpr std::size_t classicPathLimit = 259;

}  // namespace pellar
