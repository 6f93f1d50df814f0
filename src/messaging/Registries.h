#pragma once

#include <map>
#include <string>

#include "messaging/HandlerEntry.h"

namespace pellar {

class ProcessMessageManager;

// Module-wide tables, constructed empty at load in the order payloadHandlers,
// messageHandlers, processorRegistry and destroyed in reverse at unload, after the
// processor. Keys compare by plain UTF-16 code units (case-sensitive).
using ProcessorRegistry = std::map<std::u16string, ProcessMessageManager *>;
using MessageHandlerRegistry = std::map<std::u16string, MessageHandlerEntry>;
using PayloadHandlerRegistry = std::map<std::u16string, PayloadHandlerEntry>;

PayloadHandlerRegistry &payloadHandlers();
MessageHandlerRegistry &messageHandlers();
ProcessorRegistry &processorRegistry();

// The single panel processor, created on first use (safe when two threads arrive
// together) and destroyed at unload before the registries.
ProcessMessageManager &processor();

}  // namespace pellar
