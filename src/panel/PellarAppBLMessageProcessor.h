#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "clients/LocalConfig.h"
#include "clients/LocalizationClient.h"
#include "messaging/CommandCenterClient.h"
#include "messaging/ProcessMessageManager.h"
#include "panel/AnalyticsEvent.h"

namespace pellar {

// The panel's processor, the only one the applet creates: the panel's state and the
// handlers of every inbound message.
class PellarAppBLMessageProcessor : public ProcessMessageManager {
public:
    PellarAppBLMessageProcessor();
    ~PellarAppBLMessageProcessor() override = default;
    int launch(const std::u16string &launchText, const HostCallbacks *callbacks) override;
    int shutdown(const std::u16string &text) override;

    // Host lifecycle.
    HandlerResult ShowView(std::u16string_view payload);
    HandlerResult OnUIQuit(AppletMessage &message);
    HandlerResult SigningOut(std::u16string_view payload);

    // UI applet bring-up.
    HandlerResult Init(AppletMessage &message);
    void loadUIApplet();
    void initLocalization();
    static constexpr std::size_t displayTextCount = 6;
    void publishTexts(std::u16string tabName, std::array<std::u16string, displayTextCount> &texts);
    std::u16string buildInitPayload();

    // Visibility and UI log forwarding.
    HandlerResult UserContextData(std::u16string_view payload);
    HandlerResult DumpUILogs(std::u16string_view payload);

    // The UI's search and learn-more actions.
    HandlerResult HandleMessagesFromUI(std::u16string_view payload);
    // The text of the local configuration's entry for key, empty when it has none.
    std::u16string getConfiguredEntry(const std::u16string &key);
    // A copy of the localization of a key text ("key=default text"), so that callers hold
    // no reference into the cache.
    std::u16string getLocalizedString(const std::u16string &keySpecification);
    LocalConfig *getLocalConfig();
    std::u16string sendAnalyticsEvent(const AnalyticsEvent &event);

    bool panelEnabled = false;
    bool uiInitialized = false;
    std::u16string tabDisplayName;
    std::map<std::u16string, std::u16string> localizedStrings;
    LocalizationClient localizationClient{this};
    // The texts that the loaded configuration's entries stand for, by entry name.
    std::map<std::u16string, std::u16string> configuredTexts;
    std::u16string idvClientID;
    std::u16string locale;
    // Declared last, so destroyed first: the owned clients go before the texts and the
    // localization cache.
    std::unique_ptr<CommandCenterClient> commandCenterClient;
    std::unique_ptr<LocalConfig> localConfig;
};

}  // namespace pellar
