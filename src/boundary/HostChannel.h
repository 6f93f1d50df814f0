#pragma once

#include <string>

#include "PellarAppBL/PellarAppBL.h"
#include "boundary/AppletMessage.h"

namespace pellar {

// The processor's copy of the host's callbacks, through which every outbound message
// leaves the library. Client objects hold a non-owning pointer to it.
struct HostChannel {
    SendMessageCallback sendMessage = nullptr;
    LogCallback log = nullptr;
    void *reserved1 = nullptr;
    void *reserved2 = nullptr;

    // Hands the message to the host as it is (no sender filling) and returns the answer;
    // empty without a send callback or for a null answer. The host's free function, if
    // it set one, is called once after the answer was copied.
    std::u16string send(AppletMessage &message) const;
    // Sets receiverKind to "Core", then sends.
    std::u16string sendCoreMessage(AppletMessage &message) const;
};

}  // namespace pellar
