#pragma once

#include <string>

namespace pellar {

// Who this applet is, as the launch text names it (appletID, appletVersion and
// appletInstanceID of CommandLineArguments): the sender filled into every outbound
// message that does not name one of its own, and the sender of the command center's
// registration. Read at every initialize; a field the launch text does not give keeps
// what an earlier launch stored (empty at first).
struct AppletIdentity {
    std::u16string appletID;
    std::u16string appletVersion;
    std::u16string appletInstanceID;
};

}  // namespace pellar
