#include "panel/PellarAppBLMessageProcessor.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "boundary/HostLog.h"
#include "clients/LocalConfig.h"
#include "messaging/Peers.h"
#include "panel/PanelLog.h"
#include "xml/PayloadWriting.h"
#include "xml/XMLParser.h"

namespace pellar {

namespace {

// A user context is read often and large: its feature ID as a view of known length,
// and the texts it queries and sends made once, so that no message or entry measures or
// copies them again.
constexpr std::u16string_view panelFeatureID = u"com.zorvex.oobe.zhd.v1.pellarPanelVisible";
constexpr std::u16string_view hiddenState = u"false";

struct UserContextTexts {
    std::u16string entries = u"//feature-response/feature-entry";
    std::u16string id = u"id";
    std::u16string state = u"state";
    std::u16string uiApplet = peers::uiApplet;
    std::u16string version = peers::version;
    std::u16string showPanel = u"ShowPanel";
    std::u16string hidePanel = u"HidePanel";
    std::u16string payload = u"<data/>";
};

const UserContextTexts &userContextTexts() {
    static const UserContextTexts texts;
    return texts;
}

// The command center wants the subscribed names in this exact layout, tab runs and all.
std::u16string subscriptionPayload() {
    const std::u16string gap = std::u16string(19, u'\t') + u" ";
    return u"<msgTypes>" + gap + u"<msgType>zhdc.app.UserContextData</msgType>" + gap + u"</msgTypes>";
}

struct DisplayText {
    const char16_t *name;
    const char16_t *keySpecification;
};

// In the order they are looked up; the INIT payload lists them by name.
constexpr std::array<DisplayText, PellarAppBLMessageProcessor::displayTextCount> displayTexts{{
    {u"heading", u"$$$/ZHDC/Pellview/Heading=Introducing Zorvex Pellar"},
    {u"subHeading",
     u"$$$/ZHDC/Pellview/SubHeading=Millions of high-quality, royalty-free photos and graphics to jump-start "
     u"your creative projects."},
    {u"additionalString", u"$$$/ZHDC/Pellview/AdditionalString"},
    {u"searchString", u"$$$/ZHDC/Pellview/SearchString=Search"},
    {u"learnMore", u"$$$/ZHDC/Pellview/LearnMore=LEARN MORE"},
    {u"goString", u"$$$/ZHDC/Pellview/GoString=Go"},
}};

}  // namespace

PellarAppBLMessageProcessor::PellarAppBLMessageProcessor() = default;

int PellarAppBLMessageProcessor::launch(const std::u16string &launchText, const HostCallbacks *callbacks) {
    if (ProcessMessageManager::launch(launchText, callbacks) == 0) {
        return 0;
    }

    registerMessageHandler(u"Init", static_cast<MessageHandler>(&PellarAppBLMessageProcessor::Init));
    registerPayloadHandler(u"ShowView", static_cast<PayloadHandler>(&PellarAppBLMessageProcessor::ShowView));
    registerMessageHandler(u"OnUIQuit", static_cast<MessageHandler>(&PellarAppBLMessageProcessor::OnUIQuit));
    registerPayloadHandler(u"UserContextData",
                           static_cast<PayloadHandler>(&PellarAppBLMessageProcessor::UserContextData));
    registerPayloadHandler(u"SigningOut", static_cast<PayloadHandler>(&PellarAppBLMessageProcessor::SigningOut));
    registerPayloadHandler(u"DumpUILogs", static_cast<PayloadHandler>(&PellarAppBLMessageProcessor::DumpUILogs));
    registerPayloadHandler(u"HandleMessageFromUI",
                           static_cast<PayloadHandler>(&PellarAppBLMessageProcessor::HandleMessagesFromUI));
    registerPayloadHandler(u"zhdc.app.UserContextData",
                           static_cast<PayloadHandler>(&PellarAppBLMessageProcessor::UserContextData));

    commandCenterClient = std::make_unique<CommandCenterClient>(hostChannel(), identity);
    // Subscribes to the user-context broadcast; whether it is ever delivered does not
    // change the set-up, so the answer is not looked at.
    commandCenterClient->sendToCommandCenter(u"ZHDC.CmdCntr.registerMsg", subscriptionPayload(), u"", u"", u"");

    // Kept exactly as answered: search addresses carry it as a query value.
    idvClientID = sendToApplet(peers::containerApplet, peers::version, u"getIDVClientID", u"");

    locale = fetchLocale(*this);
    return 0;
}

// Handlers stay registered: the host may still send messages after finalize.
int PellarAppBLMessageProcessor::shutdown(const std::u16string & /*text*/) { return 1; }

// A handler is registered as a member function, so it stays one.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
HandlerResult PellarAppBLMessageProcessor::ShowView(std::u16string_view payload) {
    XMLParser parser;
    return HandlerResult::of(parser.initWithXMLString(payload) ? u"Success" : u"<error/>");
}

// A handler is registered as a member function, so it stays one.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
HandlerResult PellarAppBLMessageProcessor::OnUIQuit(AppletMessage & /*message*/) { return HandlerResult::of(u"0"); }

HandlerResult PellarAppBLMessageProcessor::SigningOut(std::u16string_view /*payload*/) {
    hostLog(PELLARAPPBL_LOG_PROGRESS, panelComponent, u"Inside SigningOut");
    // The next user's entitlements and a fresh INIT decide what is shown again.
    panelEnabled = false;
    uiInitialized = false;
    return HandlerResult::of(u"Success");
}

HandlerResult PellarAppBLMessageProcessor::Init(AppletMessage &message) {
    hostLog(PELLARAPPBL_LOG_PROGRESS, panelComponent, u"Init message received for Panel");
    loadUIApplet();
    hostLog(PELLARAPPBL_LOG_PROGRESS, panelComponent, u"UI Applet loaded");
    initLocalization();

    XMLParser parser;
    if (!parser.initWithXMLString(message.payload)) {
        return HandlerResult::of(u"<error/>");
    }

    const bool enabledInPayload = panelEnabled;
    const std::u16string payload = buildInitPayload();
    hostLog(PELLARAPPBL_LOG_PROGRESS, panelComponent, u"Sending Init message to UI");
    // Until INIT is delivered the UI is not up, even when an earlier INIT brought it up:
    // a user context the host hands over meanwhile is told the UI once, below, after
    // the INIT it follows, not also from inside the delivery.
    uiInitialized = false;
    sendToApplet(peers::uiApplet, peers::version, u"INIT", payload);
    uiInitialized = true;
    // What INIT told the UI is then out of date, and the UI learns the new state as it
    // would later on.
    if (panelEnabled != enabledInPayload) {
        sendToApplet(peers::uiApplet, peers::version, panelEnabled ? u"ShowPanel" : u"HidePanel", u"<data/>");
    }
    return HandlerResult::of(u"Success");
}

void PellarAppBLMessageProcessor::loadUIApplet() {
    // The core knows the UI applet's loader by this fixed sender, not by the applet ID
    // of the launch arguments, so the message is sent exactly as built here.
    AppletMessage request;
    request.receiverKind = u"Core";
    request.receiverAppletID = peers::uiApplet;
    request.receiverAppletVersion = peers::version;
    request.senderAppletID = peers::panelApplet;
    request.senderAppletVersion = peers::version;
    request.senderAppletInstanceID = identity.appletInstanceID;
    request.messageName = u"LoadApplet";
    request.payload = u"<applet appletID=\"Pellview_UI\" appletVersion=\"1.0\"></applet>";
    hostChannel()->sendCoreMessage(request);
}

void PellarAppBLMessageProcessor::initLocalization() {
    hostLog(PELLARAPPBL_LOG_DETAILS, panelComponent, u"Inside initLocalization");
    // Copies, so that no reference into the client's cache is held; kept once all are
    // read. Memory running out part-way leaves the texts and the cache as they were, so
    // that the next "Init" asks for every text again, as the first one did.
    std::vector<std::u16string> added;
    localizationClient.addedKeys = &added;
    try {
        std::u16string tabName = localizationClient.localize(u"$$$/ZHDC/Pellview/TabName=Pellar");
        std::array<std::u16string, displayTexts.size()> texts;
        for (std::size_t index = 0; index < displayTexts.size(); ++index) {
            texts.at(index) = localizationClient.localize(displayTexts.at(index).keySpecification);
        }
        publishTexts(std::move(tabName), texts);
    } catch (...) {
        localizationClient.addedKeys = nullptr;
        localizationClient.forget(added);
        throw;
    }
    localizationClient.addedKeys = nullptr;
}

// The display texts kept whole, without a copy: once the table holds every entry (from
// the first "Init" on) the texts are swapped into it; the first time a complete table
// is built aside and replaces the empty one.
void PellarAppBLMessageProcessor::publishTexts(std::u16string tabName,
                                               std::array<std::u16string, displayTextCount> &texts) {
    // Looked up by a walk, which makes no key text to look for.
    std::array<std::u16string *, displayTextCount> entries{};
    for (auto &[name, text] : localizedStrings) {
        for (std::size_t index = 0; index < displayTexts.size(); ++index) {
            if (name == displayTexts.at(index).name) {
                entries.at(index) = &text;
            }
        }
    }
    bool complete = true;
    for (const std::u16string *entry : entries) {
        complete = complete && entry != nullptr;
    }
    if (!complete) {
        std::map<std::u16string, std::u16string> table;
        for (std::size_t index = 0; index < displayTexts.size(); ++index) {
            table.emplace(displayTexts.at(index).name, std::move(texts.at(index)));
        }
        localizedStrings.swap(table);
    } else {
        for (std::size_t index = 0; index < displayTexts.size(); ++index) {
            entries.at(index)->swap(texts.at(index));
        }
    }
    tabDisplayName.swap(tabName);
}

std::u16string PellarAppBLMessageProcessor::buildInitPayload() {
    // Should the payload not serialise, the bare skeleton goes out.
    std::u16string payload = u"<data></data>";
    writePayload(
        u"data", WithoutDocument::buildAnyway,
        [this](PayloadWriter &writer) {
            writer.addElement(u"tabDisplayName", tabDisplayName);
            writer.addElement(u"isPellviewEnabled", panelEnabled ? u"true" : u"false");
            writer.openElement(u"localizedStrings");
            for (const auto &[name, text] : localizedStrings) {
                writer.addElement(u"loc", text, u"id", name);
            }
            writer.closeElement();
            return true;
        },
        payload);
    return payload;
}

HandlerResult PellarAppBLMessageProcessor::UserContextData(std::u16string_view payload) {
    XMLParser parser;
    if (!parser.initWithXMLString(payload)) {
        return HandlerResult::of(u"Failure");
    }
    const UserContextTexts &texts = userContextTexts();
    std::int32_t count = 0;
    const XmlNodeList entries = parser.getNodeListForXQuery(texts.entries, &count);
    for (std::int32_t index = 0; index < count; ++index) {
        const AttributeTexts attributes = parser.getAttributeTextsAt(entries, index);
        if (!attributes.is(texts.id, panelFeatureID)) {
            continue;
        }
        // Only an explicit "false" hides the panel.
        panelEnabled = !attributes.is(texts.state, hiddenState);
        if (uiInitialized) {
            sendToApplet(texts.uiApplet, texts.version, panelEnabled ? texts.showPanel : texts.hidePanel,
                         texts.payload);
        }
    }
    return HandlerResult::of(u"Success");
}

// A handler is registered as a member function, so it stays one.
// NOLINTNEXTLINE(readability-convert-member-functions-to-static)
HandlerResult PellarAppBLMessageProcessor::DumpUILogs(std::u16string_view payload) {
    XMLParser parser;
    parser.initWithXMLString(payload);
    std::u16string text;
    parser.stringValueForXQuery(u"/xmldata/logInfo", text);
    // The UI's text is an argument, never the format: a "%" in it is written as it is.
    hostLog(PELLARAPPBL_LOG_BUILD_FAULT, panelComponent, u"%s", text.c_str());
    return HandlerResult{};
}

}  // namespace pellar
