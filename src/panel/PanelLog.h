#pragma once

namespace pellar {

// How the panel's log lines are marked: its component name and the levels it uses
// (details, progress, and the UI applet's text forwarded as it came).
inline constexpr const char16_t *panelComponent = u"PELLAR_PANEL";
inline constexpr int detailLevel = 10;
inline constexpr int progressLevel = 30;
inline constexpr int forwardedLogLevel = 50;

}  // namespace pellar
