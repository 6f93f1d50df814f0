#pragma once

#include <string>
#include <string_view>

#include "boundary/AppletMessage.h"
#include "messaging/HandlerResult.h"

namespace pellar {

class ProcessMessageManager;

// A handler that takes the whole message, and one that takes the payload only.
using MessageHandler = HandlerResult (ProcessMessageManager::*)(AppletMessage &message);
using PayloadHandler = HandlerResult (ProcessMessageManager::*)(std::u16string_view payload);

template <typename Handler>
struct HandlerEntry {
    Handler handler = nullptr;
    ProcessMessageManager *target = nullptr;  // null: runs on the dispatching processor
};

using MessageHandlerEntry = HandlerEntry<MessageHandler>;
using PayloadHandlerEntry = HandlerEntry<PayloadHandler>;

}  // namespace pellar
