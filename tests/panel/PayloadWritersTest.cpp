// Every outbound payload kind built twice, written directly as text and through the XML
// layer: the same bytes, and the same log lines, for texts the direct writer takes and
// for texts it leaves to the XML layer (whose refusals then decide, as they always did).

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FakeHost.h"
#include "clients/AlertData.h"
#include "clients/JumpUrlData.h"
#include "clients/LocalConfig.h"
#include "clients/LocalizationClient.h"
#include "kit/Utf.h"
#include "panel/AnalyticsEvent.h"
#include "panel/PellarAppBLMessageProcessor.h"
#include "xml/DirectMarkup.h"
#include "xml/XMLParser.h"
#include "xml/XmlLog.h"

namespace pellar {
namespace {

// The first six texts cover plain and empty text, characters that need escaping, quotes, white
// space, and characters beyond ASCII up to the highest code point. The text with the NUL is built
// with its length of 8, because construction from a bare pointer would stop after "cut".
std::vector<std::u16string> payloadTexts() {
    return {
        u"plain",
        u"",
        u"Fish & Chips <b>bold</b> a > b &amp;",
        u"\"quoted\" and 'single'",
        u"tab\tline\ncarriage\r",
        u"caf\u00e9 \u6f22\u5b57 \U0001F600 \U0010FFFF",
        // Left to the XML layer: it refuses an unpaired surrogate, a control character
        // and a non-character, and takes a text only up to a NUL.
        u"lone \xd800 surrogate",
        u"trailing low \xdc00",
        std::u16string(u"cut\0here", 8),
        u"control \x01 and \xfffe",
    };
}

// What one build produced. The log lines are part of the comparison, since a refused text must be
// reported alike whichever writer was on.
struct Outcome {
    std::u16string payload;
    std::vector<std::u16string> logLines;
};

class PayloadWritersTest : public ::testing::Test {
protected:
    void SetUp() override {
        xmlLogFunction = host.callbacks().log;
        // LocalConfig sends on this channel, while the localization and locale requests go through
        // the manager launched below. Both lead to the same host, so lastSent works for either.
        channel.sendMessage = host.callbacks().sendMessage;
        manager.launch(
            u"<CommandLineArguments><appletID>PellarAppBL</appletID><appletVersion>2.0</appletVersion>"
            u"<appletInstanceID>inst-1</appletInstanceID><appletDIR>C:\\Apps</appletDIR>"
            u"</CommandLineArguments>",
            &host.callbacks());
    }
    void TearDown() override {
        // The switch is global; a test that ends early inside run must not leave the direct writer
        // off for the tests after it.
        DirectMarkup::setEnabled(true);
        xmlLogFunction = nullptr;
    }

    // Sets the switch before build runs and clears the host first, so the log lines belong to this
    // build alone. Clearing also drops earlier messages: a build that sends nothing yields
    // "(nothing sent)" from lastSent and not the payload of the run before.
    Outcome run(bool direct, const std::function<std::u16string()> &build) {
        DirectMarkup::setEnabled(direct);
        host.clear();
        Outcome outcome;
        outcome.payload = build();
        for (const test::LogLine &line : host.logs()) {
            outcome.logLines.push_back(line.text);
        }
        DirectMarkup::setEnabled(true);
        return outcome;
    }

    // The payload that the last message sent carried.
    std::u16string lastSent() const { return host.sent().empty() ? u"(nothing sent)" : host.sent().back().payload; }

    // Builds every kind with each text and compares the two writers.
    void expectSameBothWays(const char *kind, const std::function<std::u16string(const std::u16string &)> &build) {
        for (const std::u16string &text : payloadTexts()) {
            // build runs twice for each text, so it must set everything it depends on itself;
            // state carried over from the first run would look like a difference between the
            // writers.
            const Outcome direct = run(true, [&] { return build(text); });
            const Outcome throughParser = run(false, [&] { return build(text); });
            EXPECT_EQ(direct.payload, throughParser.payload) << kind << ": " << kit::toUtf8(text);
            EXPECT_EQ(direct.logLines, throughParser.logLines) << kind << ": " << kit::toUtf8(text);
        }
    }

    test::FakeHost host;
    HostChannel channel;
    ProcessMessageManager manager;
};

TEST_F(PayloadWritersTest, JumpUrlData) {
    expectSameBothWays("JumpUrlData", [](const std::u16string &text) {
        JumpUrlData jump;
        jump.clientId = u"ZorvexPellarClient1";
        // The address has an ampersand of its own, so this field needs escaping even when the text
        // is "plain".
        jump.redirectURI = u"https://pellar.zorvex.example/search?k=" + text + u"&sso_inbound=1";
        jump.scope = text;
        jump.responseType = u"token";
        jump.proxyPassword = text;
        return jump.toXMLString();
    });
}

TEST_F(PayloadWritersTest, AlertData) {
    expectSameBothWays("AlertData", [](const std::u16string &text) {
        AlertData alert;
        alert.showIcon = true;
        alert.iconType = AlertIconType::Warn;
        alert.visibilityState = AlertVisibility::SignIn;
        alert.titleText = text;
        // Doubling the text puts its special characters in the middle of the value as well as near
        // its end.
        alert.alertText = text + text;
        alert.onActionMessage = u"NoInternetScrimClick";
        alert.cancelText = text;
        alert.actionReceiver = {u"PellarAppBL", text, u"inst-1"};
        return alert.toXMLString();
    });
}

TEST_F(PayloadWritersTest, AnalyticsEvent) {
    expectSameBothWays("AnalyticsEvent", [](const std::u16string &text) {
        AnalyticsEvent event;
        event.eventCode = u"ZHDC_PELLAR_SEARCH";
        event.userGuid = text;
        event.blob = u"blob";
        // Passed as a pointer, the text ends at its first NUL, so "cut\0here" arrives here as
        // "cut". The entry added on the next line receives the full eight characters.
        event.addSearchQueryParam(text.c_str());
        event.params.emplace_back(text, u"value");
        // Should toPayload refuse and leave the variable alone, this value is what gets compared,
        // so both writers have to agree on refusing too.
        std::u16string payload = u"(not built)";
        event.toPayload(payload);
        return payload;
    });
    // Here the text goes into the event code and no parameters are added, which covers an empty
    // parameter container.
    expectSameBothWays("AnalyticsEvent without parameters", [](const std::u16string &text) {
        AnalyticsEvent event;
        event.eventCode = text;
        std::u16string payload = u"(not built)";
        event.toPayload(payload);
        return payload;
    });
}

TEST_F(PayloadWritersTest, InitPayload) {
    expectSameBothWays("INIT", [](const std::u16string &text) {
        // A new processor for each run, so nothing is carried from the direct run into the one
        // through the parser.
        PellarAppBLMessageProcessor panel;
        panel.tabDisplayName = text;
        // False for just one of the ten texts, the empty one, so both states of the flag get
        // written.
        panel.panelEnabled = !text.empty();
        panel.localizedStrings = {{u"heading", text}, {u"goString", u"Go"}, {u"learnMore", u""}};
        return panel.buildInitPayload();
    });
    // Leaves localizedStrings and panelEnabled as constructed, to compare the writers when no
    // strings were loaded.
    expectSameBothWays("INIT without texts", [](const std::u16string &text) {
        PellarAppBLMessageProcessor panel;
        panel.tabDisplayName = text;
        return panel.buildInitPayload();
    });
}

TEST_F(PayloadWritersTest, LocalizeDataRequest) {
    expectSameBothWays("LocalizeData", [this](const std::u16string &text) {
        // The manager is shared by all the runs, but the id is set again in each, so no earlier
        // text remains.
        manager.identity.appletID = text;
        LocalizationClient client(&manager);
        // The fetched text is of no interest; the comparison uses the request that this call sends
        // to the host.
        client.fetchLocalizedText(u"$$$/ZHDC/Pellview/" + text, u"C:\\Apps\\" + text);
        return lastSent();
    });
}

TEST_F(PayloadWritersTest, LocaleRequest) {
    expectSameBothWays("GetLocaleForApplet", [this](const std::u16string &text) {
        // Replaces the folder stored by launch, so the text under test is what the locale request
        // has to work with.
        manager.appletDIR = text;
        fetchLocale(manager);
        return lastSent();
    });
}

TEST_F(PayloadWritersTest, ConfigurationPathRequest) {
    expectSameBothWays("GetLocalConfigXmlPath", [this](const std::u16string &text) {
        ServiceClientConfig config;
        config.extra = text;
        LocalConfig localConfig(&channel, config);
        std::u16string answer;
        // The answer is ignored, as the test compares only the request that was sent.
        localConfig.requestConfigPath(answer);
        return lastSent();
    });
}

}  // namespace
}  // namespace pellar
