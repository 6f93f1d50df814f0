#pragma once

#include <string>

namespace pellar::test {

// A CommandLineArguments launch text with the four values the applet reads, written as
// given (a test may put markup in a value on purpose).
std::u16string launchArguments(const std::u16string &appletID, const std::u16string &appletVersion,
                               const std::u16string &appletInstanceID, const std::u16string &appletDIR);

}  // namespace pellar::test
