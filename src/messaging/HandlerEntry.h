#pragma once

#include <string>

#include "boundary/AppletMessage.h"
#include "messaging/HandlerResult.h"

namespace pellar {

class ProcessMessageManager;

// A handler that takes the whole message, and one that takes the payload only.
using MessageHandler = HandlerResult (ProcessMessageManager::*)(AppletMessage &message);
using PayloadHandler = HandlerResult (ProcessMessageManager::*)(const std::u16string &payload);

template <typename Handler>
struct HandlerEntry {
    Handler handler = nullptr;
    ProcessMessageManager *target = nullptr;  // null: runs on the dispatching processor
};

using MessageHandlerEntry = HandlerEntry<MessageHandler>;
using PayloadHandlerEntry = HandlerEntry<PayloadHandler>;

}  // namespace pellar
