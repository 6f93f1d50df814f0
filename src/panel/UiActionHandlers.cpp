// The panel's answers to the UI applet's actions: a search or a learn-more click opens
// its web address behind the identity service's sign-on jump, is reported to
// analytics, and a missing network or proxy brings up the container's alert or dialog.

#include <cstdint>
#include <string>
#include <utility>

#include "boundary/HostLog.h"
#include "clients/ContainerClient.h"
#include "clients/LocalizationClient.h"
#include "clients/StringFunctions.h"
#include "clients/WebAddress.h"
#include "messaging/Peers.h"
#include "panel/PanelLog.h"
#include "panel/PellarAppBLMessageProcessor.h"
#include "xml/XMLParser.h"

namespace pellar {

namespace {

// The panel's application ID: the namespace of its entries in the local configuration.
constexpr const char16_t *pellarAppID = u"com.zorvex.zhdc.pellar";
constexpr const char16_t *defaultSearchUrl = PELLAR_WEB_ORIGIN u"/go/search_pellar_panel";
constexpr const char16_t *defaultLearnMoreUrl = PELLAR_WEB_ORIGIN u"/go/pellar_learn";

ServiceClientConfig peerConfig(const AppletIdentity &identity, const char16_t *peer, const char16_t *clientText) {
    ServiceClientConfig config;
    config.ownAppletID = identity.appletID;
    config.ownAppletVersion = identity.appletVersion;
    config.ownInstanceID = identity.appletInstanceID;
    config.peerAppletID = peer;
    config.peerAppletVersion = peers::version;
    config.extra = clientText;
    return config;
}

JumpUrlData signOnJumpTo(const std::u16string &redirectURI) {
    JumpUrlData jump;
    jump.clientId = u"ZorvexPellarClient1";
    jump.redirectURI = redirectURI;
    jump.scope = u"ZorvexID,openid,halvion,read_organizations,gnav,additional_info.address.mail_to,sao.pellar";
    jump.responseType = u"token";
    return jump;
}

// A configuration entry holds the markup of its content (entity references, CDATA
// sections); an address needs the text that markup stands for. False when the markup
// does not read as content.
bool textOfMarkup(const std::u16string &markup, std::u16string &text) {
    XMLParser parser;
    return parser.initWithXMLString(u"<configuredText>" + markup + u"</configuredText>") &&
           parser.stringValueForXQuery(u"/configuredText", text);
}

// Whether a base address may be opened. One that may not counts as absent, with a line
// that names where it came from and its scheme (never the address itself, which may
// hold anything).
bool usableBase(const std::u16string &base, const char16_t *source) {
    if (base.empty()) {
        return false;
    }
    const BaseVerdict verdict = judgeBaseAddress(base);
    if (verdict == BaseVerdict::Usable) {
        return true;
    }
    std::u16string scheme(schemeOf(base));
    if (scheme.empty()) {
        scheme = u"(none)";
    }
    hostLog(PELLARAPPBL_LOG_FAULT, panelComponent,
            verdict == BaseVerdict::OtherScheme
                ? u"Refused the base address from %s: scheme %s is not https or http"
                : u"Refused the base address from %s: an address of scheme %s holding a control character",
            source, scheme.c_str());
    return false;
}

// The configured base of an address: the local configuration's entry, else the
// dictionary's text for the key, else the built-in address; a source whose address
// may not be opened counts as absent.
std::u16string configuredBase(PellarAppBLMessageProcessor &panel, const std::u16string &key,
                              const char16_t *defaultText) {
    std::u16string base = panel.getConfiguredEntry(key);
    if (usableBase(base, (u"the local configuration's " + key).c_str())) {
        return base;
    }
    base = panel.getLocalizedString(key + u"=" + defaultText);
    if (usableBase(base, (u"the dictionary's " + key).c_str())) {
        return base;
    }
    return defaultText;
}

// What is appended to the base is percent-encoded so that it cannot change the
// address's structure; the base itself is used as it is, once judged usable.
std::u16string searchAddress(PellarAppBLMessageProcessor &panel, XMLParser &payload, const std::u16string &query) {
    std::u16string base;
    if (!payload.stringValueForXQuery(u"//targetURL", base) || !usableBase(base, u"targetURL")) {
        base = configuredBase(panel, u"SearchUrl", defaultSearchUrl);
    }
    // The processor keeps the locale in the form the web site expects from now on,
    // changed whole or not at all.
    std::u16string locale = panel.locale;
    replaceAll(locale, u"_", u"-");
    panel.locale.swap(locale);
    std::u16string address = std::move(base);
    if (query.empty()) {
        address += u"?sso_inbound=1&locale=";
    } else {
        address += u"?k=";
        appendQueryValue(address, query);
        address += u"&sso_inbound=1&locale=";
    }
    appendQueryValue(address, panel.locale);
    address += u"&x-product=";
    appendQueryValue(address, panel.idvClientID);
    return address;
}

bool searchEventWanted(XMLParser &payload) {
    std::u16string flag;
    return !payload.stringValueForXQuery(u"//shouldPellarHandleAnalytics", flag) || flag != u"false";
}

// What the container's answer to the jump calls for, after the event has gone out.
HandlerResult actOnJumpAnswer(ContainerClient &container, const std::u16string &answer) {
    if (answer.empty()) {
        // No container, or no way to reach it: nothing was opened.
        hostLog(PELLARAPPBL_LOG_PROGRESS, panelComponent, u"openIDVJumpUrl got no answer");
        return HandlerResult::of(u"Failure");
    }
    const std::int32_t code = readJumpCode(answer);
    switch (code) {
        case peers::jumpOpened:
            hostLog(PELLARAPPBL_LOG_DETAILS, panelComponent, u"URL Opened successfully");
            return HandlerResult::of(u"Success");
        case peers::jumpNoNetwork:
        case peers::jumpNoNetworkToo: {
            hostLog(PELLARAPPBL_LOG_PROGRESS, panelComponent, u"openIDVJumpUrl returned with error code : %d",
                    static_cast<int>(code));
            AlertData alert;
            alert.visibilityState = AlertVisibility::NoNetwork;
            alert.showIcon = true;
            alert.iconType = AlertIconType::Warn;
            alert.isModal = true;
            alert.onActionMessage = u"NoInternetScrimClick";
            container.showAlert(alert);
            return HandlerResult::of(u"Failure");
        }
        case peers::jumpProxyCredentials:
        case peers::jumpProxyCredentialsToo:
            hostLog(PELLARAPPBL_LOG_PROGRESS, panelComponent, u"Proxy Credentials Required");
            container.showProxyDialog();
            return HandlerResult::of(u"Failure");
        default:
            return HandlerResult::of(u"Success");
    }
}

}  // namespace

HandlerResult PellarAppBLMessageProcessor::HandleMessagesFromUI(std::u16string_view payload) {
    hostLog(PELLARAPPBL_LOG_PROGRESS, panelComponent, u"Inside HandleMessagesFromUI");
    XMLParser parser;
    std::u16string action;
    if (!parser.initWithXMLString(payload) || !parser.stringValueForXQuery(u"//message", action)) {
        return HandlerResult::of(u"Failure");
    }
    ContainerClient container(peerConfig(identity, peers::containerApplet, u""), hostChannel());
    AnalyticsEvent event;
    std::u16string answer;
    if (action == u"openSearchURL") {
        std::u16string query;
        if (!parser.stringValueForXQuery(u"//queryData", query)) {
            return HandlerResult::of(u"Failure");
        }
        answer = container.requestIDVJump(signOnJumpTo(searchAddress(*this, parser, query)));
        if (searchEventWanted(parser)) {
            event.eventCode = u"ZHDC_PELLAR_SEARCH";
            event.addSearchQueryParam(query.c_str());
            sendAnalyticsEvent(event);
        }
    } else if (action == u"openLearnMoreURL") {
        const std::u16string base = configuredBase(*this, u"LearnMoreUrl", defaultLearnMoreUrl);
        answer = container.requestIDVJump(signOnJumpTo(base + u"?sso_inbound=1"));
        event.eventCode = u"ZHDC_PELLAR_LEARNMORE";
        sendAnalyticsEvent(event);
    } else {
        return HandlerResult::of(u"Success");
    }
    return actOnJumpAnswer(container, answer);
}

std::u16string PellarAppBLMessageProcessor::getConfiguredEntry(const std::u16string &key) {
    LocalConfig *config = getLocalConfig();
    // The configuration does not change once loaded: an entry's text is read from its
    // markup once, not at every action.
    if (const auto decoded = configuredTexts.find(key); decoded != configuredTexts.end()) {
        return decoded->second;
    }
    std::u16string configured = config->getConfigValue(pellarAppID, key);
    if (configured.empty()) {
        return configured;
    }
    std::u16string text;
    if (!textOfMarkup(configured, text)) {
        return configured;
    }
    if (text.empty()) {
        return text;
    }
    return configuredTexts.emplace(key, std::move(text)).first->second;
}

std::u16string PellarAppBLMessageProcessor::getLocalizedString(const std::u16string &keySpecification) {
    return localizationClient.localize(keySpecification);
}

LocalConfig *PellarAppBLMessageProcessor::getLocalConfig() {
    if (localConfig == nullptr) {
        // Kept only once its load has ended: memory running out part-way leaves none,
        // and the next action loads it afresh.
        auto loaded = std::make_unique<LocalConfig>(hostChannel(),
                                                    peerConfig(identity, peers::preferencesExtension, pellarAppID));
        loaded->load();
        configuredTexts.clear();
        localConfig = std::move(loaded);
    }
    return localConfig.get();
}

std::u16string PellarAppBLMessageProcessor::sendAnalyticsEvent(const AnalyticsEvent &event) {
    // A payload that cannot be built does not stop the report: it goes out empty.
    std::u16string payload;
    event.toPayload(payload);
    return sendToApplet(peers::analyticsExtension, peers::version, u"zhdc.analytics.ets.sendEvent", payload);
}

}  // namespace pellar
