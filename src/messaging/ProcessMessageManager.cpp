#include "messaging/ProcessMessageManager.h"

#include <cstddef>
#include <string_view>

#include "boundary/HostLog.h"
#include "messaging/Registries.h"
#include "platform/PathFunctions.h"
#include "xml/XMLParser.h"
#include "xml/XmlLog.h"

namespace pellar {

namespace {

// An empty sender field takes the applet's own value; one the caller set stays.
void fillIfEmpty(std::u16string &field, const std::u16string &value) {
    if (field.empty()) {
        field = value;
    }
}

AppletMessage addressedMessage(const char16_t *receiverKind, const std::u16string &messageName,
                               const std::u16string &payload, std::uint8_t async) {
    AppletMessage message;
    message.receiverKind = receiverKind;
    message.messageName = messageName;
    message.payload = payload;
    message.async = async;
    return message;
}

// The host's NUL-terminated text as a view. A payload can be large and every message
// measures it: four characters a step (each one read only once the one before it was
// not the terminator) take fewer instructions than the library's loop of one.
std::u16string_view hostText(const char16_t *text) {
    const char16_t *end = text;
    while (end[0] != 0 && end[1] != 0 && end[2] != 0 && end[3] != 0) {
        end += 4;
    }
    while (*end != 0) {
        ++end;
    }
    return {text, static_cast<std::size_t>(end - text)};
}

}  // namespace

ProcessMessageManager::~ProcessMessageManager() = default;

int ProcessMessageManager::launch(const std::u16string &launchText, const HostCallbacks *callbacks) {
    if (callbacks != nullptr) {
        host.sendMessage = callbacks->sendMessage;
        host.log = callbacks->log;
        host.reserved1 = callbacks->reserved1;
        host.reserved2 = callbacks->reserved2;
        // From here on the XML layer writes its lines through the host, also the ones
        // about the launch text below.
        xmlLogFunction = callbacks->log;
    }
    // A text that does not parse is not special: the queries then find nothing and
    // each field keeps what an earlier launch stored.
    XMLParser parser;
    parser.initWithXMLString(launchText);
    parser.stringValueForXQuery(u"//CommandLineArguments/appletID", identity.appletID);
    parser.stringValueForXQuery(u"//CommandLineArguments/appletVersion", identity.appletVersion);
    parser.stringValueForXQuery(u"//CommandLineArguments/appletInstanceID", identity.appletInstanceID);
    parser.stringValueForXQuery(u"//CommandLineArguments/appletDIR", appletDIR);
    return 1;
}

int ProcessMessageManager::shutdown(const std::u16string & /*text*/) {
    // The listed processors are taken out of the registry before they are destroyed, so
    // that a destructor reaching the registry finds it already empty.
    ProcessorRegistry listed;
    listed.swap(processorRegistry());
    return 0;
}

bool ProcessMessageManager::dispatch(const MessageRecord &record, HandlerResult &result) {
    const std::u16string_view messageName(record.messageName);
    const PayloadHandlerRegistry &payloadTable = payloadHandlers();
    const auto payloadEntry = payloadTable.find(messageName);
    if (payloadEntry != payloadTable.end() && payloadEntry->second.handler != nullptr) {
        ProcessMessageManager *target = payloadEntry->second.target != nullptr ? payloadEntry->second.target : this;
        result = (target->*payloadEntry->second.handler)(hostText(record.payload));
        return true;
    }
    // A message handler bound to another processor is not served: nothing in the
    // applet registers one, and running it here would hand it the wrong object.
    const MessageHandlerRegistry &messageTable = messageHandlers();
    const auto messageEntry = messageTable.find(messageName);
    if (messageEntry != messageTable.end() && messageEntry->second.handler != nullptr &&
        messageEntry->second.target == nullptr) {
        AppletMessage message = AppletMessage::fromRecord(record);
        result = (this->*messageEntry->second.handler)(message);
        return true;
    }
    // The host sees "MethodNotFound" in the format position and the readable line
    // behind it; how it shows that is its own affair.
    hostLog(PELLARAPPBL_LOG_WARNING, u"ProcessMessageManager", u"MethodNotFound", u"WARN: %s message is not defined",
            record.messageName);
    return false;
}

HostChannel *ProcessMessageManager::hostChannel() { return &host; }

std::u16string ProcessMessageManager::send(AppletMessage &message) {
    fillIfEmpty(message.senderAppletID, identity.appletID);
    fillIfEmpty(message.senderAppletVersion, identity.appletVersion);
    fillIfEmpty(message.senderAppletInstanceID, identity.appletInstanceID);
    return host.send(message);
}

std::u16string ProcessMessageManager::sendToCore(const std::u16string &messageName, const std::u16string &payload) {
    AppletMessage message = addressedMessage(u"Core", messageName, payload, 0);
    return send(message);
}

std::u16string ProcessMessageManager::sendToCoreAsync(const std::u16string &messageName,
                                                      const std::u16string &payload) {
    AppletMessage message = addressedMessage(u"Core", messageName, payload, 1);
    return send(message);
}

std::u16string ProcessMessageManager::sendToContainer(const std::u16string &messageName,
                                                      const std::u16string &payload) {
    AppletMessage message = addressedMessage(u"Container", messageName, payload, 0);
    return send(message);
}

std::u16string ProcessMessageManager::sendToContainerAsync(const std::u16string &messageName,
                                                           const std::u16string &payload) {
    AppletMessage message = addressedMessage(u"Container", messageName, payload, 1);
    return send(message);
}

std::u16string ProcessMessageManager::sendToApplet(const std::u16string &receiverAppletID,
                                                   const std::u16string &receiverAppletVersion,
                                                   const std::u16string &messageName, const std::u16string &payload) {
    AppletMessage message = addressedMessage(u"Applet", messageName, payload, 0);
    message.receiverAppletID = receiverAppletID;
    message.receiverAppletVersion = receiverAppletVersion;
    return send(message);
}

std::u16string ProcessMessageManager::sendToAppletAsync(const std::u16string &receiverAppletID,
                                                        const std::u16string &receiverAppletVersion,
                                                        const std::u16string &messageName,
                                                        const std::u16string &payload) {
    AppletMessage message = addressedMessage(u"Applet", messageName, payload, 1);
    message.receiverAppletID = receiverAppletID;
    message.receiverAppletVersion = receiverAppletVersion;
    return send(message);
}

std::u16string ProcessMessageManager::sendToRelative(const std::u16string &messageName, const std::u16string &payload,
                                                     std::uint8_t async) {
    AppletMessage message = addressedMessage(u"Applet", messageName, payload, async);
    return sendMessageToRelative(message);
}

std::u16string ProcessMessageManager::sendMessageToRelative(AppletMessage &message) {
    if (relativeName.empty()) {
        getAppletRelation();
    }
    AppletMessage addressed(message);
    addressed.receiverAppletID = relativeName;
    addressed.receiverAppletVersion = relativeVersion;
    return send(addressed);
}

void *ProcessMessageManager::reservedHook() { return nullptr; }

std::u16string ProcessMessageManager::getResourcePath() const {
    std::u16string path = appletDIR;
    appendPath(path, u"resource");
    return path;
}

void ProcessMessageManager::getAppletRelation() {
    const std::u16string answer = sendToCore(u"GetAppletRelation", u"");
    XMLParser parser;
    parser.initWithXMLString(answer);
    XmlElement root;
    parser.getRootNode(root);
    StringMap relation = parser.getMapFromNode(root);
    // Both or neither: memory running out between them leaves the relation unknown.
    std::u16string name = relation[u"relative_name"];
    std::u16string version = relation[u"relative_version"];
    relativeVersion.swap(version);
    relativeName.swap(name);
}

}  // namespace pellar
