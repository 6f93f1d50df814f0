#include "clients/LocalConfig.h"

#include <cstdint>
#include <utility>

#include "clients/PeerRequest.h"
#include "xml/PayloadWriting.h"
#include "xml/XMLParser.h"

namespace pellar {

LocalConfig::LocalConfig(HostChannel *channel, ServiceClientConfig clientConfig)
    : hostChannel(channel), config(std::move(clientConfig)) {}

std::u16string LocalConfig::sendRequest(const std::u16string &messageName, const std::u16string &payload) const {
    // Here extra is the application ID, never a receiver kind.
    AppletMessage message = peerRequest(config, u"Applet", messageName, payload);
    return hostChannel != nullptr ? hostChannel->send(message) : std::u16string();
}

bool LocalConfig::requestConfigPath(std::u16string &output) const {
    std::u16string payload;
    const auto shape = [this](PayloadWriter &writer) {
        writer.addElement(u"appID", config.extra);
        return true;
    };
    // Without a document to build in there is no request; a request that does not
    // serialise still goes out, empty.
    if (writePayload(u"hxprefs", WithoutDocument::giveUp, shape, payload) == PayloadOutcome::noDocument) {
        return false;
    }
    output = sendRequest(u"GetLocalConfigXmlPath", payload);
    return true;
}

namespace {

// The path of the configuration file from the preferences extension's answer.
std::u16string configPathFromAnswer(const std::u16string &answer) {
    XMLParser parser;
    std::u16string path;
    if (parser.initWithXMLString(answer)) {
        parser.stringValueForXQuery(u"//output", path);
    }
    return path;
}

// Adds the entries of one <namespace> element to its table; the first of equal names stays.
void readEntries(XMLParser &parser, const XmlNodeList &children, std::int32_t childCount,
                 std::map<std::u16string, std::u16string> &table) {
    for (std::int32_t j = 0; j < childCount; ++j) {
        const XmlElement entry = parser.getNodeAtIndexFromNodeList(children, j);
        if (entry.empty()) {
            continue;  // text and comments directly inside the namespace
        }
        std::u16string value;
        if (!parser.getNodeXMLString(entry, value) || value.empty()) {
            continue;
        }
        const StringMap attributes = parser.getAttrsMapOfNode(entry);
        const auto name = attributes.find(u"name");
        table.emplace(name != attributes.end() ? name->second : std::u16string(), value);
    }
}

}  // namespace

bool LocalConfig::load() {
    std::u16string answer;
    if (!requestConfigPath(answer)) {
        return false;
    }
    const std::u16string path = configPathFromAnswer(answer);
    if (path.empty()) {
        return false;
    }
    XMLParser file;
    if (!file.initWithXMLPath(path)) {
        return false;
    }
    // Read whole before it is kept: memory running out part-way leaves the tables as they were.
    std::map<std::u16string, std::map<std::u16string, std::u16string>> read;
    std::int32_t count = 0;
    const XmlNodeList list = file.getNodeListForXQuery(u"//HXConfig/config/namespace", &count);
    for (std::int32_t i = 0; i < count; ++i) {
        const XmlElement element = file.getNodeAtIndexFromNodeList(list, i);
        const StringMap attributes = file.getAttrsMapOfNode(element);
        const auto name = attributes.find(u"name");
        if (name == attributes.end()) {
            continue;
        }
        std::int32_t childCount = 0;
        const XmlNodeList children = file.getChildNodeList(element, &childCount);
        if (childCount == 0) {
            continue;
        }
        // A later namespace element of the same name adds to the first one's table.
        auto &table = read.try_emplace(name->second).first->second;
        readEntries(file, children, childCount, table);
    }
    namespaces.swap(read);
    return true;
}

std::u16string LocalConfig::getConfigValue(const std::u16string &namespaceName, const std::u16string &entryName) const {
    const auto table = namespaces.find(namespaceName);
    if (table == namespaces.end()) {
        return {};
    }
    const auto entry = table->second.find(entryName);
    return entry != table->second.end() ? entry->second : std::u16string();
}

}  // namespace pellar
