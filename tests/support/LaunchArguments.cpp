/*
 * Joins the four values into a launch text in a fixed element order, without escaping: a value of
 * A&B leaves a bare ampersand, which is not well-formed XML.
 */
#include "LaunchArguments.h"

namespace pellar::test {

std::u16string launchArguments(const std::u16string &appletID, const std::u16string &appletVersion,
                               const std::u16string &appletInstanceID, const std::u16string &appletDIR) {
    return u"<CommandLineArguments><appletID>" + appletID + u"</appletID><appletVersion>" + appletVersion +
           u"</appletVersion><appletInstanceID>" + appletInstanceID + u"</appletInstanceID><appletDIR>" + appletDIR +
           u"</appletDIR></CommandLineArguments>";
}

}  // namespace pellar::test
