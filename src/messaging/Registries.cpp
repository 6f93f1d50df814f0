// The module-wide handler tables. They are namespace-scope objects of this one file so
// that they are built, in this order, when the library is loaded, before any entry
// point can run, and so before the processor, which is created on first use. Objects
// are destroyed in the reverse order of their construction, so at unload the processor
// goes first and the tables it may still refer to go after it.

#include "messaging/Registries.h"

#include "messaging/ProcessMessageManager.h"

namespace pellar {

namespace {

PayloadHandlerRegistry payloadHandlerTable;
MessageHandlerRegistry messageHandlerTable;
ProcessorRegistry processorTable;

}  // namespace

PayloadHandlerRegistry &payloadHandlers() { return payloadHandlerTable; }

MessageHandlerRegistry &messageHandlers() { return messageHandlerTable; }

ProcessorRegistry &processorRegistry() { return processorTable; }

void ProcessMessageManager::registerMessageHandler(const std::u16string &messageName, MessageHandler handler) {
    messageHandlerTable[messageName] = MessageHandlerEntry{handler, nullptr};
}

void ProcessMessageManager::registerPayloadHandler(const std::u16string &messageName, PayloadHandler handler) {
    payloadHandlerTable[messageName] = PayloadHandlerEntry{handler, nullptr};
}

}  // namespace pellar
