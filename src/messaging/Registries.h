#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "messaging/HandlerEntry.h"

namespace pellar {

class ProcessMessageManager;

// Module-wide tables, constructed empty at load in the order payloadHandlers,
// messageHandlers, processorRegistry and destroyed in reverse at unload, after the
// processor. Keys compare by plain UTF-16 code units (case-sensitive); a name is looked
// up where it lies (std::less<>), without a copy.
// The processor registry owns what it lists. Nothing in the applet lists a processor: it
// stays empty, and is kept because dispatch by receiver instance is part of the contract.
using ProcessorRegistry = std::map<std::u16string, std::unique_ptr<ProcessMessageManager>, std::less<>>;
using MessageHandlerRegistry = std::map<std::u16string, MessageHandlerEntry, std::less<>>;
using PayloadHandlerRegistry = std::map<std::u16string, PayloadHandlerEntry, std::less<>>;

PayloadHandlerRegistry &payloadHandlers();
MessageHandlerRegistry &messageHandlers();
ProcessorRegistry &processorRegistry();

}  // namespace pellar
