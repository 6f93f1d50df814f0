#include "clients/LocalizationClient.h"

#include <string_view>
#include <utility>

#include "boundary/AppletMessage.h"
#include "clients/StringFunctions.h"
#include "messaging/Peers.h"
#include "messaging/ProcessMessageManager.h"
#include "platform/PathFunctions.h"
#include "xml/PayloadWriting.h"
#include "xml/XMLParser.h"

namespace pellar {

namespace {

struct KeySpecificationParts {
    std::u16string key;          // empty: the whole key text is the key; "=": pass through
    std::u16string defaultText;  // shown when the extension has no text for the key
};

// "key=default text". An "=" inside the first "{|...}" block does not separate: such a
// key text is shown as it is.
KeySpecificationParts splitKeySpecification(const std::u16string &keyText) {
    const std::u16string::size_type separator = keyText.find(u'=');
    if (separator == std::u16string::npos || separator == 0) {
        return {{}, keyText};
    }
    const std::u16string::size_type blockStart = keyText.find(u"{|");
    if (blockStart != std::u16string::npos) {
        const std::u16string::size_type blockEnd = keyText.find(u'}', blockStart);
        if (blockEnd != std::u16string::npos && separator >= blockStart && separator < blockEnd) {
            return {u"=", keyText};
        }
    }
    return {keyText.substr(0, separator), keyText.substr(separator + 1)};
}

// What both requests to the localization extension begin with: who asks, and the
// folder of its dictionary.
void writeRequestHead(PayloadWriter &writer, std::u16string_view appletID, std::u16string_view appletVersion,
                      std::u16string_view dictionaryPath) {
    writer.addElement(u"appletID", appletID);
    writer.addElement(u"appletVersion", appletVersion);
    writer.addElement(u"path", dictionaryPath);
}

}  // namespace

const std::u16string &LocalizationClient::localize(const std::u16string &keySpecification) {
    if (keySpecification.empty()) {
        return keySpecification;
    }
    auto [key, defaultText] = splitKeySpecification(keySpecification);
    if (key.empty()) {
        key = defaultText;
    } else if (key == u"=") {
        return keySpecification;
    }
    // Keys are matched without blanks, so "Tab Name" and "TabName" are one entry.
    replaceAll(key, u" ", u"");
    if (key.empty()) {
        return keySpecification;
    }
    if (const auto cached = cache.find(key); cached != cache.end()) {
        return cached->second;
    }
    if (manager == nullptr) {
        return keySpecification;
    }

    std::u16string dictionaryPath = manager->getResourcePath();
    if (dictionaryFolder.empty()) {
        dictionaryFolder = u"Dictionary";
    }
    appendPath(dictionaryPath, dictionaryFolder);

    if (keyPrefix.empty()) {
        std::u16string folderName;
        getFileName(manager->appletDIR, folderName);
        keyPrefix = u"$$$/ZHDC/" + trimChars(folderName, u"/\\") + u"/";
    }
    const std::u16string fullKey = key.starts_with(keyPrefix) ? key : keyPrefix + key;

    std::u16string text = fetchLocalizedText(fullKey, dictionaryPath);
    if (text.empty()) {
        text = std::move(defaultText);
    }
    // A key the extension cannot translate keeps its default text for the rest of the run.
    if (addedKeys != nullptr) {
        addedKeys->push_back(key);
    }
    return cache.emplace(std::move(key), std::move(text)).first->second;
}

void LocalizationClient::forget(const std::vector<std::u16string> &keys) noexcept {
    for (const std::u16string &key : keys) {
        const auto entry = cache.find(key);
        if (entry != cache.end()) {
            cache.erase(entry);
        }
    }
}

std::u16string LocalizationClient::fetchLocalizedText(const std::u16string &fullKey,
                                                      const std::u16string &dictionaryPath) const {
    if (fullKey.empty() || manager == nullptr) {
        return {};
    }

    // The applet's own identity is added as element text like the rest, so an ID that
    // holds markup characters is escaped instead of spoiling the whole request.
    std::u16string payload;
    writePayload(
        u"localize", WithoutDocument::buildAnyway,
        [&](PayloadWriter &writer) {
            writeRequestHead(writer, manager->identity.appletID, manager->identity.appletVersion, dictionaryPath);
            writer.openElement(u"localizeData");
            writer.addElement(u"data", fullKey);
            writer.closeElement();
            return true;
        },
        payload);

    const std::u16string answer =
        manager->sendToApplet(peers::localizationExtension, peers::version, u"LocalizeData", payload);

    XMLParser reader;
    reader.initWithXMLString(answer);
    std::u16string text;
    reader.stringValueForXQuery(u"//localizedData/data", text);
    return text;
}

std::u16string fetchLocale(ProcessMessageManager &manager) {
    // The path is joined as plain text, not by the path rule: the extension is given the
    // folder exactly as the directory was named, a closing backslash included.
    const std::u16string dictionaryPath = manager.appletDIR + u"\\resource\\Dictionary";
    std::u16string payload;
    writePayload(
        u"localize", WithoutDocument::buildAnyway,
        [&](PayloadWriter &writer) {
            writeRequestHead(writer, peers::panelApplet, peers::version, dictionaryPath);
            return true;
        },
        payload);

    // Sent as built, through the host channel: the request carries no sender.
    AppletMessage request;
    request.receiverKind = u"Applet";
    request.receiverAppletID = peers::localizationExtension;
    request.receiverAppletVersion = peers::version;
    request.messageName = u"GetLocaleForApplet";
    request.payload = payload;
    std::u16string answer = manager.hostChannel()->send(request);
    return answer.empty() ? std::u16string(u"en_US") : answer;
}

}  // namespace pellar
