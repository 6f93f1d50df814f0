#pragma once

#include "messaging/ProcessMessageManager.h"

namespace pellar {

// The single panel processor, created on first use (safe when two threads arrive
// together) and destroyed at unload before the registries. It lives at the top so that
// the layers below never name the panel.
ProcessMessageManager &processor();

}  // namespace pellar
