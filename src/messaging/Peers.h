#pragma once

#include <cstdint>

namespace pellar::peers {

// The applets the panel talks to, spelled as they name themselves. Every one of them is
// addressed as version "1.0".
inline constexpr const char16_t *version = u"1.0";
inline constexpr const char16_t *uiApplet = u"Pellview_UI";
inline constexpr const char16_t *containerApplet = u"HXContainer_BL";
inline constexpr const char16_t *localizationExtension = u"LocManager_CoreExt";
inline constexpr const char16_t *analyticsExtension = u"Analytics_CoreExt";
inline constexpr const char16_t *preferencesExtension = u"HXPrefs_CoreExt";

// The name by which the core and the localization extension know this applet, whatever
// its launch arguments say: the fixed sender of the UI applet's loading, and the applet
// named in the locale query.
inline constexpr const char16_t *panelApplet = u"Pellview_BL";

// The codes with which the container answers a sign-on jump that did not open: no
// network (two codes), and proxy credentials needed (two codes). 0 is success; any
// other code is taken as success too.
enum JumpCode : std::int32_t {
    jumpOpened = 0,
    jumpNoNetwork = 66,
    jumpNoNetworkToo = 68,
    jumpProxyCredentials = 190,
    jumpProxyCredentialsToo = 191,
};

}  // namespace pellar::peers
