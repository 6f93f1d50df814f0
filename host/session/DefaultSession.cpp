/*
 * Supplies a built-in session as plain text, leading from initialize through Init, searches and
 * failed page openings to finalize. Each step is followed by its own expect lines, so moving or
 * inserting a step also changes which step those lines judge.
 */
#include "session/DefaultSession.h"

namespace pellar::host {

// The view refers to a string literal, which lives as long as the program; callers have nothing to
// free.
std::string_view defaultSessionText() {
    // The raw literal lets quotes stand unescaped, and its text begins right after the
    // parenthesis, without a blank first line. Settings outlast a step: jump-code 66 serves the
    // mountains search, 190 the lakes search, and 0 is restored before SigningOut.
    return R"SESSION(# The default session of pellview-host: the panel's life from loading to unloading.
# It is a session file like any other: pellview-host --print-session shows it, and a
# copy of it, changed, runs with pellview-host FILE.

# The container loads the applet: it registers for the user's context, asks for the
# identity client ID and for its locale.
initialize
expect answer 0
expect sent CmdCtr ZHDC.CmdCntr.registerMsg *<msgType>zhdc.app.UserContextData</msgType>*
expect sent HXContainer_BL getIDVClientID
expect sent LocManager_CoreExt GetLocaleForApplet

# The container starts the panel: the core loads the UI applet, which gets its texts
# from the en_US dictionary of the sample applet folder.
message Init <data/>
expect answer Success
expect sent Core LoadApplet
expect sent Pellview_UI INIT *<isPellviewEnabled>false</isPellviewEnabled>*
expect panel hidden
expect text tab Pellar
expect text heading "Meet Zorvex Pellar"

# The signed-in user's entitlements, broadcast by the command center, enable the panel.
context enabled
expect delivered yes
expect answer Success
expect sent Pellview_UI ShowPanel
expect panel visible

# A search opens the search page of the local configuration behind a sign-on jump.
search cats
expect answer Success
expect opened "https://pellar.zorvex.example/search?k=cats&sso_inbound=1&locale=en-US&x-product=PVHOST-CLIENT-01"
expect event ZHDC_PELLAR_SEARCH ZHDC_PELLAR_SEARCH_PVALUE=cats

# Learn more opens the built-in learn-more page.
learn-more
expect answer Success
expect opened */go/pellar_learn?sso_inbound=1
expect event ZHDC_PELLAR_LEARNMORE

# No network: the container cannot open the page; the applet shows the no-network alert.
set jump-code 66
search mountains
expect answer Failure
expect log 30 "openIDVJumpUrl returned with error code : 66"
expect alert no_network

# A proxy that wants credentials: the applet has the container ask for them.
set jump-code 190
search lakes
expect answer Failure
expect log 30 "Proxy Credentials Required"
expect proxy-dialog
set jump-code 0

# The user signs out.
message SigningOut <data/>
expect answer Success
expect log 30 "Inside SigningOut"

finalize
expect answer 1
)SESSION";
}

}  // namespace pellar::host
