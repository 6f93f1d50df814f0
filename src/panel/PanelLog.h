#pragma once

#include "PellarAppBL/PellarAppBL.h"

namespace pellar {

// How the panel's log lines are marked; their levels are the public header's
// PELLARAPPBL_LOG_ levels (details, progress, and the UI applet's text forwarded as it
// came).
inline constexpr const char16_t *panelComponent = u"PELLAR_PANEL";

}  // namespace pellar
