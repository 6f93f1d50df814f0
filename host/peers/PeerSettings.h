// What the peers answer and what the host launches the applet with; a session's "set"
// lines change them from that step on.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace pellar::host {

struct PeerSettings {
    std::u16string locale = u"en_US";
    std::u16string jumpCode = u"0";
    std::u16string clientId = u"PVHOST-CLIENT-01";
    // The local configuration the preferences extension reports; none when unset.
    std::optional<std::filesystem::path> localConfig;
    // What the UI applet puts into its search message; none leaves the element out.
    std::optional<std::u16string> targetUrl;
    std::optional<std::u16string> uiAnalytics;
    // Launch arguments.
    std::u16string appletDir = u"C:\\Program Files\\Zorvex\\ZHDC\\Applets\\Pellview";
    std::u16string appletId = u"Pellview_BL";
    std::u16string appletVersion = u"1.0";
    std::u16string instanceId = u"Pellview_BL-1";
};

}  // namespace pellar::host
